#pragma once
// What every subcommand's --help says after its options: the exit codes,
// an example and where the guide is. Kept beside each other so the
// commands read alike.
#include <string>

namespace zd {

// Empty for a name that is not a subcommand.
std::string help_footer(const std::string& subcommand);

}  // namespace zd
