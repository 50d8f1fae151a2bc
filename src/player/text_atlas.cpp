/*
 * Hands out glyph bitmaps from one shared picture, rasterising each on its first request. get
 * tries the cache, then lets FreeType render, place reserves a spot and the pixels are copied
 * there. Glyphs without pixels are cached as well, so they aren't tried again each time.
 */
#include "player/text_atlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace zd::text {

// Leaves one empty texel around each glyph, so filtering doesn't pick up a neighbour. In a 1024
// wide atlas at row_x_ 1000, a glyph 30 wide needs 1031 and opens a new row.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  if (w + 2 > size_ || h + 2 > size_) return false;
  if (row_x_ + w + 1 > size_) {
    row_x_ = 1;
    row_y_ += row_h_ + 1;
    row_h_ = 0;
  }
  if (row_y_ + h + 1 > size_) return false;
  x = row_x_;
  y = row_y_;
  row_x_ += w + 1;
  row_h_ = std::max(row_h_, h);
  return true;
}

AtlasGlyph GlyphAtlas::get(Font& font, uint32_t glyph, int pixels) {
  const Key key{&font, glyph, pixels};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  font.set_size(pixels);
  AtlasGlyph g;
  FT_Face face = font.face();
  // The copy below takes one byte per pixel, so other bitmap formats are left empty.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0 &&
      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    if (g.w > 0 && g.h > 0) {
      if (!place(g.w, g.h, g.x, g.y)) {
        // Full: start afresh; glyphs placed earlier in this frame may show
        // wrong for one frame, until they are asked for again.
        glyphs_.clear();
        std::fill(pixels_.begin(), pixels_.end(), 0);
        row_x_ = row_y_ = 1;
        row_h_ = 0;
        ++resets_;
        if (!place(g.w, g.h, g.x, g.y)) g.w = g.h = 0;  // larger than the atlas itself
      }
      for (int r = 0; r < g.h; ++r)
        std::memcpy(&pixels_[static_cast<size_t>(g.y + r) * size_ + g.x], bm.buffer + r * bm.pitch,
                    static_cast<size_t>(g.w));
      ++version_;
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace zd::text
