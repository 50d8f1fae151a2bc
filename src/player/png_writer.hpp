#pragma once
// Pictures as PNG files.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace zd {

// Rows from the top, four bytes (RGBA) per pixel.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // The pixel at (x, y) counted from the top left, as {r, g, b, a}.
  std::array<uint8_t, 4> at(int x, int y) const;
};

class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws PngError naming the file when it cannot be written.
void write_png(const std::filesystem::path& file, const Picture& picture);
// Reads an 8-bit RGBA PNG such as write_png makes (for tests and tools).
Picture read_png(const std::filesystem::path& file);

}  // namespace zd
