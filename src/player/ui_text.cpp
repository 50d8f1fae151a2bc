/*
 * Lays text out and paints it from a glyph atlas. fit chooses the size, wraps and shapes the lines
 * and caches the block; draw places that block in a box. Both must be given the same bold flag,
 * because the shaped glyph indices belong to one font. The reference fit returns lasts until its
 * entry is evicted, so draw it at once rather than keep it.
 */
#include "player/ui_text.hpp"

#include <algorithm>
#include <cmath>

namespace zd::ui {

TextPainter::TextPainter() {
  regular_ = text::open_interface_font(error_);
  // A missing bold face is no error, since font() falls back to the regular one.
  std::string ignored;
  bold_ = text::open_interface_font(ignored, true);
}

const TextBlock& TextPainter::fit(std::string_view s, float w, float h, bool bold, float max_pixels) {
  std::string key(s);
  // Sizes enter the key as whole pixels, so boxes 100.2 and 100.9 wide share one block.
  key += '\x1f' + std::to_string(static_cast<int>(w)) + 'x' + std::to_string(static_cast<int>(h)) +
         (bold ? 'b' : 'r') + std::to_string(static_cast<int>(max_pixels));
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  TextBlock b;
  if (text::Font* f = font(bold); f && !s.empty() && w > 1 && h > 1) {
    // Letters about half the box's height read well on buttons and labels;
    // from there shrink until every wrapped line fits.
    float px = std::min(h * 0.5f, 220.0f);
    if (max_pixels > 0) px = std::min(px, max_pixels);
    // A 40 pixel high box starts at 20, then tries 18, 16, 14 and so on; 6 is accepted even if the
    // text overflows.
    for (px = std::max(px, 6.0f);; px = std::floor(px * 0.9f)) {
      f->set_size(static_cast<int>(px));
      const float lh = (f->ascent() + f->descent()) * 1.08f;
      b.lines.clear();
      b.width = 0;
      for (const std::string& l : text::wrap(*f, s, w)) {
        b.lines.push_back(text::shape_line(*f, l));
        b.width = std::max(b.width, b.lines.back().width);
      }
      b.pixels = static_cast<int>(px);
      b.line_height = lh;
      b.ascent = f->ascent();
      b.height = lh * static_cast<float>(b.lines.size());
      if ((b.width <= w && b.height <= h) || px <= 6) break;
    }
    b.rtl = !b.lines.empty() && b.lines.front().rtl;
  }
  if (cache_.size() >= 512) {
    // The oldest insertion goes first, however recently it was used.
    cache_.erase(order_.front());
    order_.pop_front();
  }
  order_.push_back(key);
  return cache_.emplace(std::move(key), std::move(b)).first->second;
}

float TextPainter::draw(UiDraw& d, const TextBlock& b, const Quad& box, Color c, Align align, bool bold,
                        float pad, Color shadow) {
  text::Font* f = font(bold);
  if (!f || b.lines.empty()) {
    const bool right = align == Align::Start && b.rtl;
    return right ? box.x1 - pad : align == Align::Start ? box.x0 + pad : (box.x0 + box.x1) * 0.5f;
  }
  const float bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  float top = box.y0 + (bh - b.height) * 0.5f;
  float end = box.x0;
  for (const text::Line& line : b.lines) {
    float x = box.x0 + (bw - line.width) * 0.5f;
    if (align == Align::Start) x = line.rtl ? box.x1 - pad - line.width : box.x0 + pad;
    const float baseline = std::round(top + b.ascent + (b.line_height - b.ascent - f->descent()) * 0.5f);
    x = std::round(x);
    // A line's shadow is painted before its letters, so no shadow falls on a neighbour; 32 pixel
    // letters get an offset of 2.
    for (int pass = shadow.a > 0 ? 0 : 1; pass < 2; ++pass) {
      const float off = pass == 0 ? std::max(1.0f, b.pixels / 16.0f) : 0;
      for (const text::Glyph& g : line.glyphs) {
        const text::AtlasGlyph a = atlas_.get(*f, g.index, b.pixels);
        if (a.w == 0) continue;
        const float gx = x + std::round(g.x) + static_cast<float>(a.left) + off;
        const float gy = baseline - std::round(g.y) - static_cast<float>(a.top) + off;
        d.glyph({gx, gy, gx + static_cast<float>(a.w), gy + static_cast<float>(a.h)}, a, pass == 0 ? shadow : c);
      }
    }
    // Right-to-left text grows leftwards, so its caret belongs at the left edge.
    end = line.rtl ? x : x + line.width;
    top += b.line_height;
  }
  return end;
}

}  // namespace zd::ui
