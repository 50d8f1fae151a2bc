#pragma once
#include <filesystem>
#include <ostream>
#include <vector>

namespace zd {

// Rewrites the JSON files at `paths` (files, or folders searched for *.json)
// in the canonical layout. With `check` nothing is written: every file that
// would change is named. Answers 0 when nothing changed (or would change),
// 1 when `check` found files to reformat, 2 when a file could not be read.
int fmt_command(const std::vector<std::filesystem::path>& paths, bool check, std::ostream& out,
                std::ostream& err);

}  // namespace zd
