#pragma once
// Turns a line of text in any script into positioned glyphs in visual order:
// FriBidi resolves the embedding levels and orders the runs, HarfBuzz shapes
// each run in its direction (joining forms, mirrored brackets).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/text_font.hpp"

namespace zd::text {

struct Glyph {
  uint32_t index = 0;    // glyph in the font
  float x = 0, y = 0;    // pen position from the line's left end, y up, pixels
  uint32_t cluster = 0;  // byte offset in the line of the character it draws
};

struct Line {
  std::vector<Glyph> glyphs;  // left to right
  float width = 0;
  bool rtl = false;  // the paragraph's direction
};

// Code points of UTF-8 text, each with its byte offset; malformed bytes read
// as U+FFFD so text typed or stored badly still draws.
struct Decoded {
  std::u32string chars;
  std::vector<uint32_t> offsets;
};
Decoded decode_utf8(std::string_view s);

// Shapes one line (no line breaks) at the font's current size.
Line shape_line(Font& font, std::string_view utf8);

// Breaks text into lines no wider than `max_width` at the font's current
// size: at newlines, then between words; a word wider than the limit keeps
// a line of its own.
std::vector<std::string> wrap(Font& font, std::string_view utf8, float max_width);

}  // namespace zd::text
