/*
 * Turns UTF-8 text into positioned glyphs, and breaks text into lines that fit a width. shape_line
 * decodes the bytes to code points, has FriBidi give each a direction level, puts runs of equal
 * level into visual order and shapes them one by one with HarfBuzz while a pen moves right. wrap
 * measures by calling shape_line, so both work at the font's current size.
 */
#include "player/text_shape.hpp"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <limits>

namespace zd::text {

// Each code point is stored with the byte offset where it began. Bytes C3 A9 give (0x03 << 6) |
// 0x29 = 0xE9. A malformed sequence yields one replacement character and moves on a single byte,
// so the text after it is still read.
Decoded decode_utf8(std::string_view s) {
  Decoded d;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    if (ok && extra > 0) {
      for (int k = 1; ok && k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) ok = false;
        else c = (c << 6) | (n & 0x3F);
      }
      // Rejects values written with more bytes than they need, such as C0 80 for 0, as well as
      // surrogates and anything above the Unicode range.
      const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
      if (ok && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    }
    d.offsets.push_back(static_cast<uint32_t>(i));
    if (ok) {
      d.chars.push_back(c);
      i += 1 + extra;
    } else {
      d.chars.push_back(U'\uFFFD');
      i += 1;
    }
  }
  return d;
}

namespace {

struct Run {
  size_t begin, end;  // code point indices
  FriBidiLevel level;
};

// Visual order of the level runs: from the highest level down to the lowest
// odd one, every maximal sequence at that level or above is reversed.
std::vector<Run> visual_runs(const std::vector<FriBidiLevel>& levels) {
  std::vector<Run> runs;
  for (size_t i = 0; i < levels.size();) {
    size_t j = i;
    while (j < levels.size() && levels[j] == levels[i]) ++j;
    runs.push_back({i, j, levels[i]});
    i = j;
  }
  if (runs.empty()) return runs;
  // Levels are small signed numbers; the lowest odd one starts above any.
  int high = 0, low_odd = std::numeric_limits<int>::max();
  for (const Run& r : runs) {
    high = std::max<int>(high, r.level);
    if (r.level % 2) low_odd = std::min<int>(low_odd, r.level);
  }
  // Runs A, B, C, D with levels 0, 1, 2, 1: level 2 reverses C alone, then level 1 reverses B to
  // D, giving A, D, C, B. With no odd level low_odd stays at its maximum and nothing is reversed.
  for (int lvl = high; lvl >= low_odd && lvl > 0; --lvl)
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < lvl) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= lvl) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  return runs;
}

}  // namespace

Line shape_line(Font& font, std::string_view utf8) {
  Line line;
  const Decoded d = decode_utf8(utf8);
  const auto n = static_cast<FriBidiStrIndex>(d.chars.size());
  if (n == 0) return line;
  std::vector<FriBidiChar> chars(d.chars.begin(), d.chars.end());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType dir = FRIBIDI_PAR_ON;
  // A result of 0 means failure; level 0 throughout then makes the line a single left-to-right
  // run.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()) == 0)
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
  line.rtl = FRIBIDI_IS_RTL(dir);

  hb_buffer_t* buf = hb_buffer_create();
  float pen = 0;
  for (const Run& run : visual_runs(levels)) {
    hb_buffer_clear_contents(buf);
    // The whole line is context, so letters join across run boundaries.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(d.chars.data()), n,
                        static_cast<unsigned>(run.begin), static_cast<int>(run.end - run.begin));
    // Odd levels read right to left. HarfBuzz returns such a run's glyphs already in visual order,
    // so the pen can keep moving right.
    hb_buffer_set_direction(buf, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in script and language from the text; the direction set above is kept.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font.shaping(), buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned i = 0; i < count; ++i) {
      Glyph g;
      g.index = info[i].codepoint;
      g.x = pen + pos[i].x_offset / 64.0f;
      g.y = pos[i].y_offset / 64.0f;
      // The cluster is a code point index, turned back into a byte offset here. In "héllo" the
      // first l is code point 2 but byte 3.
      g.cluster = info[i].cluster < d.offsets.size() ? d.offsets[info[i].cluster] : 0;
      line.glyphs.push_back(g);
      pen += pos[i].x_advance / 64.0f;
    }
  }
  hb_buffer_destroy(buf);
  line.width = pen;
  return line;
}

// Fills lines greedily, shaping the whole candidate line for each added word, because joined
// letters and kerning make its width differ from the sum of its words.
std::vector<std::string> wrap(Font& font, std::string_view utf8, float max_width) {
  std::vector<std::string> out;
  size_t start = 0;
  // The <= lets empty text give one empty line, and "a\n" give "a" and an empty line.
  while (start <= utf8.size()) {
    const size_t nl = utf8.find('\n', start);
    const std::string_view para = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    std::string current;
    size_t i = 0;
    while (i < para.size()) {
      size_t j = para.find(' ', i);
      if (j == std::string_view::npos) j = para.size();
      const std::string_view word = para.substr(i, j - i);
      std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
      // A word too wide by itself still gets a line of its own, uncut.
      if (!current.empty() && shape_line(font, candidate).width > max_width) {
        out.push_back(current);
        current = std::string(word);
      } else {
        current = std::move(candidate);
      }
      i = j + 1;
    }
    out.push_back(current);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace zd::text
