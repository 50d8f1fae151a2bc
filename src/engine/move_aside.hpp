#pragma once
// Moves a damaged file out of the way without destroying anything.
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

namespace zd {

struct MovedAside {
  // Where the file went; empty when it could not be moved.
  std::filesystem::path path;
  // Set when the file or one of its companions could not be moved.
  std::error_code error;
};

// Renames `file` to "<name>.damaged-<UTC yyyymmddThhmmssZ>", or with "-2",
// "-3"... appended when that name is taken, and moves each existing companion
// "<name><suffix>" beside it as "<new name><suffix>". An existing path is never
// replaced.
MovedAside move_aside(const std::filesystem::path& file,
                      std::initializer_list<std::string_view> companion_suffixes);

}  // namespace zd
