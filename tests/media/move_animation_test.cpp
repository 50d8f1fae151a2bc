// The loading indicator's text width counts UTF-16 units, and its slide
// comes back to the start even where read-back world positions round.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.hpp"
#include "media/moveAnimation.hpp"
#include "media/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

TEST(MoveAnimationText, CountsSixteenBitUnits) {
  struct Case {
    const char* text;
    int units;
  };
  const Case cases[] = {
      {"", 0},
      {"Loading...", 10},
      {"Loading\u2026", 8},               // the ellipsis is one character of the basic plane
      {"\u0628\u0627\u0631\u06AF\u0630\u0627\u0631\u06CC", 8},  // Persian, two bytes a letter
      {"\u4E2D\u6587", 2},                 // three bytes a character
      {"\U0001F697 go", 5},                // beyond the basic plane: a surrogate pair
      {"\U0001F697\U0001F3C1", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(moveAnimation::utf16_length(c.text), c.units) << c.text;
}

Json object(const std::string& id, Json extra = Json::object()) {
  Json o = {{"id", id}, {"name", id}};
  o.update(extra);
  return o;
}

// With the markers and the indicator under differently placed parents, a
// world position set and read back is often off by a rounding step;
// arriving must still count as arriving.
TEST(MoveAnimationSlide, ComesBackUnderATransformedParent) {
  TypeRegistry types;
  register_media(types);
  testing::TestGame game;
  const Json rect = {{"size", {10, 10}}, {"pivot", {0.5, 0.5}}};
  Json dots = {object("header", {{"rect", rect}, {"text", "Loading"}}),
               {{"id", "plate"}, {"name", "textObj"}, {"rect", rect}}};
  Json markers = Json::array();
  constexpr int kSlides = 12;
  for (int i = 0; i < kSlides; ++i) {
    const std::string n = std::to_string(i);
    markers.push_back(object("from" + n, {{"rect", rect}, {"position", {-101.3 + 0.37 * i, -40.7 + 1.9 * i, 0}}}));
    markers.push_back(object("to" + n, {{"position", {98.9 + 3.1 * i, -40.7 - 0.7 * i, 0}}}));
    dots.push_back(object("dot" + n, {{"components",
                                       {{{"type", "moveAnimation"},
                                         {"fields",
                                          {{"headerText", {{"ref", "header"}}},
                                           {"target1", {{"ref", "to" + n}}},
                                           {"target2", {{"ref", "from" + n}}}}}}}}}));
  }
  game.add_scene("menu", {{"objects",
                           {object("overlay", {{"position", {640.37, 359.71, 0.13}},
                                               {"rotation", {0, 0, 17.3}},
                                               {"scale", {1.37, 0.83, 1}},
                                               {"children", dots}}),
                            object("markers", {{"position", {12.3, 4.1, 0}}, {"children", markers}})}}});
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("menu"));
  const auto& ids = engine.scene_context()->ids;

  // Long enough for every slide to land once; at that landing each must be
  // back at its start.
  const float per_frame = 200 * 0.02f;
  float longest = 0;
  for (int i = 0; i < kSlides; ++i) {
    const std::string n = std::to_string(i);
    longest = std::max(longest, distance(ids.at("dot" + n).position(), ids.at("to" + n).position()));
  }
  bool came_back[kSlides] = {};
  for (int frame = 0; frame < static_cast<int>(longest / per_frame) + 2; ++frame) {
    engine.run_frame();
    for (int i = 0; i < kSlides; ++i) {
      const std::string n = std::to_string(i);
      if (distance(ids.at("dot" + n).position(), ids.at("from" + n).position()) < per_frame / 2)
        came_back[i] = true;
    }
  }
  for (int i = 0; i < kSlides; ++i) EXPECT_TRUE(came_back[i]) << "slide " << i << " never came back";
  EXPECT_EQ(ids.at("plate").part<Rect>()->size, (Vec2{77, 43}));
}

}  // namespace
}  // namespace zd
