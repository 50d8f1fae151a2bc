#pragma once
// Rasterised glyphs packed into one single-channel picture, uploaded as a
// texture by the interface pass. Rows are filled left to right; when the
// picture is full it starts afresh and everything is rasterised again, so a
// long session with many sizes never grows without bound.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "player/text_font.hpp"

namespace zd::text {

struct AtlasGlyph {
  int x = 0, y = 0, w = 0, h = 0;  // in the atlas, y down
  int left = 0, top = 0;           // bitmap's offset from the pen, top up from the baseline
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 1024) : size_(size), pixels_(static_cast<size_t>(size) * size, 0) {}

  // The glyph of `font` at `pixels` size, rasterised on first use.
  AtlasGlyph get(Font& font, uint32_t glyph, int pixels);

  int size() const { return size_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Changes whenever the picture changes, so the texture is uploaded again.
  uint64_t version() const { return version_; }
  // Counts the times the atlas filled up and started afresh.
  int resets() const { return resets_; }

 private:
  using Key = std::tuple<const Font*, uint32_t, int>;
  bool place(int w, int h, int& x, int& y);
  int size_;
  std::vector<uint8_t> pixels_;
  std::map<Key, AtlasGlyph> glyphs_;
  int row_x_ = 1, row_y_ = 1, row_h_ = 0;
  uint64_t version_ = 0;
  int resets_ = 0;
};

}  // namespace zd::text
