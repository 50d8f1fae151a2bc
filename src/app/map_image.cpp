/*
 * Rasterises shapes and labels into a float RGB buffer and saves it as an 8-bit PNG. Lines,
 * outlines and circles are all turned into polygons for fill_polygon, and that and text both end
 * in blend, which drops pixels outside the picture and mixes the colour in. The buffer holds three
 * floats per pixel, rows from the top, and no alpha, so the background counts as opaque. The font
 * is looked up once, in the constructor; without one, text draws nothing while the shapes and
 * write_png work as usual.
 */
#include "app/map_image.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace zd {

namespace fs = std::filesystem;

// A ZD_FONT that is empty or names a missing file falls through to the fixed paths.
fs::path find_label_font() {
  if (const char* env = std::getenv("ZD_FONT"); env && *env && fs::exists(env)) return env;
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
    if (fs::exists(p)) return p;
  return {};
}

// The face goes before the library that owns it. The null checks let a half-finished set-up in the
// constructor clean up after itself.
struct MapImage::Font {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Font() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

MapImage::MapImage(int width, int height, Rgba background)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height * 3) {
  for (size_t i = 0; i < rgb_.size(); i += 3) {
    rgb_[i] = background.r;
    rgb_[i + 1] = background.g;
    rgb_[i + 2] = background.b;
  }
  const fs::path font = find_label_font();
  if (font.empty()) return;
  auto f = std::make_unique<Font>();
  // font_ is set only when both calls succeed. A file FreeType cannot open leaves a picture
  // without labels, not an error.
  if (FT_Init_FreeType(&f->lib) == 0 && FT_New_Face(f->lib, font.c_str(), 0, &f->face) == 0) font_ = std::move(f);
}

MapImage::~MapImage() = default;

bool MapImage::has_font() const { return font_ != nullptr; }

// Unlike blend, this does not check its range: x must be in 0 to width - 1 and y in 0 to height -
// 1.
Rgba MapImage::pixel(int x, int y) const {
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
  return {rgb_[i], rgb_[i + 1], rgb_[i + 2], 1};
}

void MapImage::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // The share of the way each channel moves towards the new colour: alpha 0.8 at coverage 0.5
  // moves it by 0.4.
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  float* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  p[0] += (c.r - p[0]) * a;
  p[1] += (c.g - p[1]) * a;
  p[2] += (c.b - p[2]) * a;
}

// Scanline fill with the even-odd rule, sampled at pixel centres: the
// shapes are few and simple, so exact coverage is not worth its cost.
void MapImage::fill_polygon(const std::vector<Vec2>& pts, Rgba color) {
  if (pts.size() < 3) return;
  float ymin = pts[0].y, ymax = pts[0].y;
  for (const auto& p : pts) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  // Rows are cut to the picture first, so a shape reaching far outside costs no extra passes.
  const int y0 = std::max(0, static_cast<int>(std::floor(ymin)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(ymax)));
  std::vector<float> xs;
  for (int y = y0; y <= y1; ++y) {
    const float yc = y + 0.5f;
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
      // An edge counts when exactly one end lies below the sample row. A corner right on the row
      // is thus not counted for both edges passing through it, and horizontal edges drop out,
      // which keeps the division below from dividing by zero.
      if ((a.y <= yc) == (b.y <= yc)) continue;
      xs.push_back(a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // A pixel is filled when its centre lies between the two crossings: 2.3 and 5.6 give pixels
      // 2 to 5, with centres 2.5 to 5.5.
      const int x0 = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5f)));
      const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(xs[i + 1] - 0.5f)));
      for (int x = x0; x <= x1; ++x) blend(x, y, color, 1);
    }
  }
}

void MapImage::line(Vec2 a, Vec2 b, Rgba color, float thickness) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Too short to have a direction, and dividing by len would blow up, so it becomes a dot.
  if (len < 1e-4f) {
    fill_circle(a, thickness / 2, color);
    return;
  }
  // The normal, half the thickness long: from (0,0) to (10,0) at thickness 4 it is (0,2), so the
  // quad spans y -2 to 2.
  const Vec2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
  fill_polygon({{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}},
               color);
}

void MapImage::outline_polygon(const std::vector<Vec2>& pts, Rgba color, float thickness) {
  for (size_t i = 0; i < pts.size(); ++i) line(pts[i], pts[(i + 1) % pts.size()], color, thickness);
}

void MapImage::fill_circle(Vec2 c, float r, Rgba color) {
  std::vector<Vec2> pts;
  // Corners grow with the radius: 3 gives the minimum of 8, 10 gives 20, and from 24 on it stays
  // at 48.
  const int n = std::clamp(static_cast<int>(r * 2), 8, 48);
  for (int i = 0; i < n; ++i) {
    const float t = 6.2831853f * i / n;
    pts.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  fill_polygon(pts, color);
}

void MapImage::text(Vec2 at, const std::string& utf8, float pixel_size, Rgba color) {
  if (!font_) return;
  FT_Set_Pixel_Sizes(font_->face, 0, static_cast<FT_UInt>(std::max(6.0f, pixel_size)));
  float pen = at.x;
  for (size_t i = 0; i < utf8.size();) {
    // Labels are ids and type names; decode UTF-8 so other scripts still
    // show as their glyphs, unshaped.
    uint32_t cp = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and the mask strips its length bits. 0xC3 0xA9
    // leaves 3, then 3 << 6 | 0x29 gives 0xE9, an e with an acute accent.
    int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    if (extra) cp &= (0x3F >> extra);
    ++i;
    for (; extra > 0 && i < utf8.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    if (FT_Load_Char(font_->face, cp, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = font_->face->glyph;
    // The glyph's offsets count from the pen on the baseline. bitmap_top points up while y runs
    // down here, hence the minus.
    const int left = static_cast<int>(pen) + g->bitmap_left;
    const int top = static_cast<int>(at.y) - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        const float cov = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
        if (cov > 0) blend(left + static_cast<int>(col), top + static_cast<int>(row), color, cov);
      }
    // FreeType gives the advance in 64ths of a pixel; the pen keeps the fraction, so rounding does
    // not add up along the label.
    pen += g->advance.x / 64.0f;
  }
}

void MapImage::write_png(const fs::path& file) const {
  std::FILE* fp = std::fopen(file.c_str(), "wb");
  if (!fp) throw std::runtime_error(file.string() + ": cannot be written");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Made before setjmp, so that a jump back out of libpng skips no destructor.
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
  bool ok = png && info;
  // libpng reports an error by jumping back here with a nonzero value, which leads to the else
  // branch and then the common clean-up.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, fp);
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_ * 3; ++x)
        row[x] = static_cast<uint8_t>(std::lround(std::clamp(rgb_[static_cast<size_t>(y) * width_ * 3 + x], 0.0f, 1.0f) * 255));
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes what is still buffered, so a full disk may show only here; the result counts
  // as much as libpng's.
  const bool closed = std::fclose(fp) == 0;
  if (!ok || !closed) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace zd
