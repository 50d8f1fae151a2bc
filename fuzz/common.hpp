#pragma once
// What the fuzz targets share: a scratch folder of their own for the whole
// process and the rule about which exceptions are findings.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>

namespace zd::fuzz {

// A folder made once per process under the temporary folder and removed
// at exit.
const std::filesystem::path& scratch();

// Writes the bytes to a file, replacing it.
void write_file(const std::filesystem::path& file, std::string_view bytes);

// An exception the game's own checks did not turn into an error of theirs.
[[noreturn]] void unexpected(const std::exception& e);

// Runs `body`, letting the errors the game reports pass and treating
// anything else as `unexpected` when strict.
template <class... Expected, class F>
void run_expecting(F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    const bool expected = (dynamic_cast<const Expected*>(&e) || ...);
    if (!expected && std::getenv("ZD_FUZZ_STRICT")) unexpected(e);
  }
}

}  // namespace zd::fuzz
