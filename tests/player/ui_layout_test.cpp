// Screen rectangles of a small scene, the window fit and the pointer's target.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "player/ui_layout.hpp"
#include "support/test_engine.hpp"

namespace zd::ui {
namespace {

Json rect(float w, float h, float px = 0.5f, float py = 0.5f) {
  return {{"size", {w, h}}, {"pivot", {px, py}}};
}

Json scene() {
  return {{"objects",
           {{{"name", "canvas"},
             {"rect", rect(1280, 720)},
             {"children",
              {{{"name", "centred"}, {"rect", rect(200, 100)}, {"position", {0, 0, 0}}},
               {{"name", "corner"}, {"rect", rect(100, 50, 1, 0)}, {"position", {640, -360, 0}}},
               {{"name", "panel"},
                {"rect", rect(400, 200)},
                {"position", {-300, 100, 0}},
                {"scale", {2, 2, 1}},
                {"sprite", {{"color", {0, 0, 0, 1}}}},
                {"children",
                 {{{"name", "inner"}, {"rect", rect(10, 10)}, {"position", {10, 5, 0}},
                   {"button", Json::object()}},
                  {{"name", "label"}, {"rect", rect(10, 10)}, {"position", {10, 5, 0}},
                   {"text", "over the button"}}}}},
               {{"name", "hidden"}, {"active", false}, {"rect", rect(50, 50)}},
               {{"name", "holder"},
                {"position", {100, 0, 0}},
                {"children", {{{"name", "held"}, {"rect", rect(20, 20)}, {"position", {0, 10, 0}}}}}},
               {{"name", "off"}, {"rect", rect(100, 100)}, {"position", {500, 300, 0}},
                {"button", {{"interactable", false}}}},
               {{"name", "clear"}, {"rect", rect(100, 100)}, {"position", {500, 300, 0}},
                {"sprite", {{"color", {1, 1, 1, 0}}}}}}}},
            {{"name", "healthbar"},
             {"position", {3, 2, 1}},
             {"rect", {{"size", {2, 0.25}}, {"pivot", {0, 0.5}}, {"world", true}}},
             {"children", {{{"name", "fill"}, {"rect", rect(1, 0.25)}, {"position", {0.5, 0, 0}}}}}}}}};
}

class UiLayoutTest : public ::testing::Test {
 protected:
  UiLayoutTest() {
    game.add_scene("main", scene());
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    EXPECT_FALSE(engine->load_scene_now("main"));
    items = layout(engine->world());
  }
  const UiItem* find(const std::string& name) const {
    for (const auto& i : items)
      if (i.object.name() == name) return &i;
    return nullptr;
  }
  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
  std::vector<UiItem> items;
};

TEST_F(UiLayoutTest, RectanglesFollowPivotPositionAndAncestorScale) {
  struct Case {
    const char* name;
    Box box;
  } cases[] = {
      {"canvas", {0, 0, 1280, 720}},
      {"centred", {540, 310, 740, 410}},
      {"corner", {1180, 0, 1280, 50}},  // pivot bottom-right at the screen's corner
      {"panel", {-60, 260, 740, 660}},  // own scale doubles its size
      {"inner", {350, 460, 370, 480}},  // parent's scale doubles offset and size
      {"held", {730, 360, 750, 380}},   // offsets add through objects without a rectangle
  };
  for (const Case& c : cases) {
    const UiItem* i = find(c.name);
    ASSERT_NE(i, nullptr) << c.name;
    EXPECT_FLOAT_EQ(i->box.x0, c.box.x0) << c.name;
    EXPECT_FLOAT_EQ(i->box.y0, c.box.y0) << c.name;
    EXPECT_FLOAT_EQ(i->box.x1, c.box.x1) << c.name;
    EXPECT_FLOAT_EQ(i->box.y1, c.box.y1) << c.name;
    EXPECT_FALSE(i->world_root) << c.name;
  }
}

TEST_F(UiLayoutTest, InactiveObjectsAreLeftOutAndChildrenFollowParents) {
  EXPECT_EQ(find("hidden"), nullptr);
  std::vector<std::string> order;
  for (const auto& i : items) order.push_back(i.object.name());
  const std::vector<std::string> expected{"canvas", "centred", "corner", "panel", "inner", "label",
                                          "held",   "off",     "clear",  "healthbar", "fill"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(find("inner")->depth, 2);
}

TEST_F(UiLayoutTest, WorldRectanglesLieOnTheirRootsPlane) {
  const UiItem* bar = find("healthbar");
  const UiItem* fill = find("fill");
  ASSERT_TRUE(bar && fill);
  EXPECT_EQ(bar->world_root, bar->object);
  EXPECT_EQ(fill->world_root, bar->object);
  EXPECT_FLOAT_EQ(bar->box.x0, 0);
  EXPECT_FLOAT_EQ(bar->box.x1, 2);
  EXPECT_FLOAT_EQ(bar->box.y0, -0.125f);
  // The child is measured from the root rectangle's centre (1, 0).
  EXPECT_FLOAT_EQ(fill->box.x0, 1);
  EXPECT_FLOAT_EQ(fill->box.x1, 2);
}

TEST_F(UiLayoutTest, PointerFindsTheTopMostControl) {
  struct Case {
    Vec2 at;
    const char* target;  // "" for nothing
    const char* button;
    bool interactable;
  } cases[] = {
      {{360, 470}, "inner", "inner", true},     // the label on top lets the pointer through
      {{200, 300}, "panel", "", false},         // a panel blocks what lies under it
      {{900, 200}, "", "", false},              // the canvas alone takes no pointer
      {{1140, 660}, "off", "off", false},       // found, but not interactable
      {{-10, 100}, "", "", false},              // outside the design screen
  };
  for (const Case& c : cases) {
    const Hit h = hit_test(items, c.at);
    EXPECT_EQ(h.target ? h.target.name() : "", c.target) << c.at.x << "," << c.at.y;
    EXPECT_EQ(h.button ? h.button.name() : "", c.button) << c.at.x << "," << c.at.y;
    EXPECT_EQ(h.interactable(), c.interactable) << c.at.x << "," << c.at.y;
  }
}

TEST(ViewportTest, KeepsTheAspectAndMapsBothWays) {
  struct Case {
    int w, h;
    float scale, ox, oy;
  } cases[] = {
      {1280, 720, 1, 0, 0},
      {2560, 1440, 2, 0, 0},
      {1280, 1024, 1, 0, 152},  // taller window: bars above and below
      {1920, 720, 1, 320, 0},   // wider window: bars left and right
  };
  for (const Case& c : cases) {
    const Viewport v = Viewport::fit(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offset_x, c.ox) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offset_y, c.oy) << c.w << "x" << c.h;
    const Vec2 top_left = v.to_window({0, kDesignHeight});
    EXPECT_FLOAT_EQ(top_left.x, c.ox);
    EXPECT_FLOAT_EQ(top_left.y, c.oy);
    const Vec2 back = v.to_design(v.to_window({100, 200}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
  }
}

}  // namespace
}  // namespace zd::ui
