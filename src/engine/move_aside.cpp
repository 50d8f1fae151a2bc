/*
 * Renames a file and its companions to one new name that shares a UTC stamp. move_aside looks for
 * a candidate that is free for the whole set, renames the main file first and then the companions
 * that exist. Rename errors come back in MovedAside.
 */
#include "engine/move_aside.hpp"

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace zd {
namespace {

namespace fs = std::filesystem;

std::string utc_stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  // Appends to the file name itself, where /= would add a folder level: "x.db" and "-wal" give
  // "x.db-wal".
  fs::path out = file;
  out += suffix;
  return out;
}

bool taken(const fs::path& path) {
  std::error_code ignored;
  // Looks at the link itself, so a dangling link also counts as taken.
  return fs::exists(fs::symlink_status(path, ignored));
}

// A plain rename replaces its target; the kernel's no-replace flag closes the
// gap between looking and renaming. Where the file system lacks it, a look
// first is the best there is.
std::error_code rename_no_replace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // These two mean the flag or call is unsupported and lead to the fallback; any other error, an
  // existing target included, is final.
  if (errno != EINVAL && errno != ENOSYS) return {errno, std::system_category()};
#endif
  if (taken(to)) return std::make_error_code(std::errc::file_exists);
  std::error_code error;
  fs::rename(from, to, error);
  return error;
}

}  // namespace

MovedAside move_aside(const fs::path& file,
                      std::initializer_list<std::string_view> companion_suffixes) {
  const std::string base = file.string() + ".damaged-" + utc_stamp();
  MovedAside out;
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const fs::path candidate = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    bool free = !taken(candidate);
    for (std::string_view suffix : companion_suffixes) free = free && !taken(with_suffix(candidate, suffix));
    if (!free) continue;
    out.error = rename_no_replace(file, candidate);
    // The name was taken between the look and the rename, so the next number is tried.
    if (out.error == std::errc::file_exists) continue;
    // The main file did not move: path stays empty and the companions stay put.
    if (out.error) return out;
    out.path = candidate;
    for (std::string_view suffix : companion_suffixes) {
      const fs::path companion = with_suffix(file, suffix);
      if (!taken(companion)) continue;
      // A failure here does not stop the loop; path stays set, and error keeps the last failure.
      if (const std::error_code error = rename_no_replace(companion, with_suffix(candidate, suffix)))
        out.error = error;
    }
    return out;
  }
  out.error = std::make_error_code(std::errc::file_exists);
  return out;
}

}  // namespace zd
