// Shaping and ordering of text in mixed scripts, and the glyph atlas.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/text_atlas.hpp"
#include "player/text_shape.hpp"

namespace zd::text {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = open_interface_font(error);
    ASSERT_TRUE(font) << error;
    font->set_size(24);
  }
  // The left-most pen position of the glyphs drawing the byte range.
  float x_of(const Line& l, uint32_t cluster) const {
    float best = 1e9f;
    for (const Glyph& g : l.glyphs)
      if (g.cluster == cluster) best = std::min(best, g.x);
    if (best == 1e9f) ADD_FAILURE() << "no glyph draws byte " << cluster;
    return best;
  }
  std::unique_ptr<Font> font;
};

TEST_F(TextTest, PersianReadsRightToLeftWithDigitsInOrder) {
  // "سلام 123": the first letter is at byte 0, the digits at 9, 10 and 11.
  const std::string s = "\u0633\u0644\u0627\u0645 123";
  const Line l = shape_line(*font, s);
  EXPECT_TRUE(l.rtl);
  ASSERT_FALSE(l.glyphs.empty());
  const auto rightmost = std::max_element(l.glyphs.begin(), l.glyphs.end(),
                                          [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
  EXPECT_EQ(rightmost->cluster, 0u);
  EXPECT_LT(x_of(l, 9), x_of(l, 10));
  EXPECT_LT(x_of(l, 10), x_of(l, 11));
  // The digits stand left of the word that precedes them in reading order.
  EXPECT_LT(x_of(l, 11), x_of(l, 6));
}

TEST_F(TextTest, LatinReadsLeftToRightAndEmbeddedPersianIsReversed) {
  const std::string s = "Car \u0645\u0627\u0634\u06CC\u0646 red";  // "Car ماشین red"
  const Line l = shape_line(*font, s);
  EXPECT_FALSE(l.rtl);
  EXPECT_LT(x_of(l, 0), x_of(l, 1));
  // Within the Persian word, its first letter (byte 4) is right of its last (byte 12).
  EXPECT_GT(x_of(l, 4), x_of(l, 12));
  EXPECT_GT(x_of(l, 15), x_of(l, 4));  // the trailing Latin word stays at the end
  EXPECT_GT(l.width, 0);
}

TEST_F(TextTest, ArabicLettersJoin) {
  // Joined forms differ from the isolated letters.
  const Line word = shape_line(*font, "\u0633\u0644\u0627\u0645");
  const Line alone = shape_line(*font, "\u0633");
  ASSERT_FALSE(word.glyphs.empty());
  ASSERT_EQ(alone.glyphs.size(), 1u);
  const auto first = std::find_if(word.glyphs.begin(), word.glyphs.end(),
                                  [](const Glyph& g) { return g.cluster == 0; });
  ASSERT_NE(first, word.glyphs.end());
  EXPECT_NE(first->index, alone.glyphs[0].index);
}

TEST(Utf8Test, MalformedBytesReadAsReplacement) {
  struct Case {
    std::string in;
    std::u32string chars;
  } cases[] = {
      {"ab", U"ab"},
      {"\xD8\xB3", U"\u0633"},
      {"a\xFF" "b", U"a\uFFFDb"},
      {"\xE2\x82", U"\uFFFD\uFFFD"},   // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},   // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"", U""},
  };
  for (const Case& c : cases) {
    const Decoded d = decode_utf8(c.in);
    EXPECT_EQ(d.chars, c.chars) << c.in;
    EXPECT_EQ(d.offsets.size(), d.chars.size());
  }
}

TEST_F(TextTest, WrapsBetweenWordsAndAtNewlines) {
  const float w = shape_line(*font, "Buy this car").width;
  EXPECT_EQ(wrap(*font, "Buy this car", w + 1), std::vector<std::string>{"Buy this car"});
  EXPECT_EQ(wrap(*font, "Buy this car", w * 0.7f), (std::vector<std::string>{"Buy this", "car"}));
  EXPECT_EQ(wrap(*font, "one\ntwo", 1000), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(wrap(*font, "unbreakable", 5), std::vector<std::string>{"unbreakable"});
}

TEST_F(TextTest, AtlasKeepsGlyphsApartAndStartsAfreshWhenFull) {
  GlyphAtlas atlas(64);
  const Line l = shape_line(*font, "AB");
  ASSERT_EQ(l.glyphs.size(), 2u);
  const AtlasGlyph a = atlas.get(*font, l.glyphs[0].index, 24);
  const AtlasGlyph b = atlas.get(*font, l.glyphs[1].index, 24);
  EXPECT_GT(a.w, 0);
  EXPECT_GT(a.h, 0);
  EXPECT_TRUE(a.x + a.w < b.x || b.y >= a.y + a.h);  // no overlap
  const uint64_t v = atlas.version();
  atlas.get(*font, l.glyphs[0].index, 24);
  EXPECT_EQ(atlas.version(), v);  // served from the atlas
  int coverage = 0;
  for (int r = 0; r < a.h; ++r)
    for (int c = 0; c < a.w; ++c) coverage += atlas.pixels()[(a.y + r) * 64 + a.x + c] > 128;
  EXPECT_GT(coverage, 10);
  for (int px = 20; px < 40 && atlas.resets() == 0; ++px) atlas.get(*font, l.glyphs[0].index, px);
  EXPECT_GE(atlas.resets(), 1);
}

}  // namespace
}  // namespace zd::text
