/*
 * Gives the fuzz targets one temporary folder per process, file writing, an abort for unexpected
 * exceptions and a table to find each target by name.
 */
#include "common.hpp"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "targets.hpp"

namespace zd::fuzz {
namespace {

struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zd-fuzz-XXXXXX").string();
    // `mkdtemp` fills in the X's in place, so `pattern` is the real name only after this call.
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

}  // namespace

const std::filesystem::path& scratch() {
  // Made on the first call and removed at normal exit; an abort leaves the folder behind.
  static Scratch s;
  return s.dir;
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void unexpected(const std::exception& e) {
  std::fprintf(stderr, "unexpected exception: %s\n", e.what());
  std::abort();
}

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"scene", scene}, {"scenario", scenario}, {"build", build}, {"datetime", datetime}, {"store_text", store_text}};
  return all;
}

}  // namespace zd::fuzz
