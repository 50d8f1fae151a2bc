#pragma once
// Text fitted into interface rectangles: the largest size (up to a cap) at
// which the wrapped lines fit, laid out once and kept while the text and
// the rectangle stay the same.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "player/text_atlas.hpp"
#include "player/text_shape.hpp"
#include "player/ui_draw.hpp"

namespace zd::ui {

enum class Align { Centre, Start };

struct TextBlock {
  int pixels = 0;
  std::vector<text::Line> lines;
  float line_height = 0, ascent = 0;
  float width = 0, height = 0;  // of the whole block
  bool rtl = false;             // of the first line: which side "start" is
};

class TextPainter {
 public:
  // Opens the interface fonts; without them `error()` says why and text
  // draws as nothing, so the interface still works.
  TextPainter();
  bool ok() const { return regular_ != nullptr; }
  const std::string& error() const { return error_; }

  // Lays `s` out inside a `w` x `h` pixel box, at most `max_pixels` tall
  // letters (0 for the box's own measure).
  const TextBlock& fit(std::string_view s, float w, float h, bool bold, float max_pixels = 0);
  // Draws the block inside `box` (y down), aligned, with an optional shadow.
  // Answers the pen's right end of the last line, for a caret.
  float draw(UiDraw& draw, const TextBlock& block, const Quad& box, Color c, Align align, bool bold,
             float pad = 0, Color shadow = {0, 0, 0, 0});

  text::GlyphAtlas& atlas() { return atlas_; }

 private:
  text::Font* font(bool bold) { return bold && bold_ ? bold_.get() : regular_.get(); }
  std::unique_ptr<text::Font> regular_, bold_;
  std::string error_;
  text::GlyphAtlas atlas_{1024};
  std::unordered_map<std::string, TextBlock> cache_;
  std::list<std::string> order_;  // oldest first, to bound the cache
};

}  // namespace zd::ui
