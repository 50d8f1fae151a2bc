#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "platform/registry.hpp"

namespace zd {

// `zolmandrive types [NAME]`: every component type (or one) with its
// summary, the object parts it needs, its fields (kind, default, purpose)
// and its operations, from the registry itself. `markdown` writes the same
// as the reference page docs/reference.md is made of. Answers 0, or 2 for a
// name the registry lacks (with the closest names).
int types_command(const TypeRegistry& types, const std::optional<std::string>& name, bool markdown,
                  std::ostream& out, std::ostream& err);

}  // namespace zd
