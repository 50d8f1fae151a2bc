#pragma once
// A small RGBA canvas for the top-down level map: filled polygons and
// circles with alpha, lines, text labels through FreeType, and PNG output.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace zd {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

class MapImage {
 public:
  MapImage(int width, int height, Rgba background);
  ~MapImage();
  MapImage(const MapImage&) = delete;
  MapImage& operator=(const MapImage&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba pixel(int x, int y) const;

  // Points in pixels, y down.
  void fill_polygon(const std::vector<Vec2>& points, Rgba color);
  void outline_polygon(const std::vector<Vec2>& points, Rgba color, float thickness);
  void line(Vec2 a, Vec2 b, Rgba color, float thickness);
  void fill_circle(Vec2 centre, float radius, Rgba color);
  // Left end of the baseline at `at`; nothing when no font was found.
  void text(Vec2 at, const std::string& utf8, float pixel_size, Rgba color);
  bool has_font() const;

  // Throws std::runtime_error naming the file when it cannot be written.
  void write_png(const std::filesystem::path& file) const;

 private:
  void blend(int x, int y, Rgba c, float coverage);
  struct Font;
  int width_, height_;
  std::vector<float> rgb_;
  std::unique_ptr<Font> font_;
};

// The font the map labels use: $ZD_FONT, else DejaVu Sans from Debian's
// fonts-dejavu-core; empty when neither exists.
std::filesystem::path find_label_font();

}  // namespace zd
