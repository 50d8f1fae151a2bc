// Screen rectangles of a small scene, the window fit and the pointer's target.
#include <gtest/gtest.h>

#include <cmath>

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

// A wheel turned about z with spokes around it, as the lucky wheel is laid
// out: each spoke's offset turns with the wheel and its own turn adds.
Json turned_scene(float wheel_degrees) {
  return {{"objects",
           {{{"name", "canvas"},
             {"rect", rect(1280, 720)},
             {"children",
              {{{"name", "wheel"},
                {"rect", rect(400, 400)},
                {"position", {-200, 0, 0}},
                {"rotation", {0, 0, wheel_degrees}},
                {"sprite", {{"color", {1, 0, 0, 1}}}},
                {"children",
                 {{{"name", "spoke"}, {"rect", rect(100, 40)}, {"position", {0, 150, 0}}, {"button", Json::object()}},
                  {{"name", "side"},
                   {"rect", rect(100, 40)},
                   {"position", {150, 0, 0}},
                   {"rotation", {0, 0, -90}},
                   {"button", Json::object()}},
                  {{"name", "hub"},
                   {"position", {0, -100, 0}},
                   {"scale", {2, 2, 1}},
                   {"children", {{{"name", "nut"}, {"rect", rect(10, 10)}, {"position", {20, 0, 0}}}}}}}}},
               {{"name", "tab"},
                {"rect", rect(100, 50, 0, 0)},
                {"position", {300, 0, 0}},
                {"rotation", {0, 0, 90}},
                {"button", Json::object()}}}}},
            {{"name", "sign"},
             {"position", {0, 0, 5}},
             {"rotation", {0, 0, 30}},
             {"rect", {{"size", {2, 1}}, {"pivot", {0.5, 0.5}}, {"world", true}}},
             {"children",
              {{{"name", "sticker"}, {"rect", rect(0.5, 0.5)}, {"position", {0.5, 0, 0}},
                {"rotation", {0, 0, 90}}}}}}}}};
}

class TurnedLayoutTest : public ::testing::Test {
 protected:
  std::vector<UiItem> lay_out(float wheel_degrees) {
    games.push_back(std::make_unique<testing::TestGame>());
    games.back()->add_scene("main", turned_scene(wheel_degrees));
    engines.push_back(std::make_unique<Engine>(types, games.back()->data(), testing::test_parts()));
    EXPECT_FALSE(engines.back()->load_scene_now("main"));
    return layout(engines.back()->world());
  }
  static const UiItem& find(const std::vector<UiItem>& items, const std::string& name) {
    for (const auto& i : items)
      if (i.object.name() == name) return i;
    ADD_FAILURE() << "no item " << name;
    static const UiItem none;
    return none;
  }
  TypeRegistry types;
  std::vector<std::unique_ptr<testing::TestGame>> games;
  std::vector<std::unique_ptr<Engine>> engines;
};

// Wraps into (-180, 180] so angles compare whatever turn they came from.
float wrapped(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

TEST_F(TurnedLayoutTest, ChildrenOfATurnedParentLandWhereTheTransformPutsThem) {
  struct Case {
    float wheel;
    const char* name;
    Vec2 centre;  // design pixels, y up
    float angle;
  } cases[] = {
      {0, "wheel", {440, 360}, 0},
      {0, "spoke", {440, 510}, 0},
      {0, "side", {590, 360}, -90},
      {90, "wheel", {440, 360}, 90},
      {90, "spoke", {290, 360}, 90},   // straight up turns to the left
      {90, "side", {440, 510}, 0},     // the two turns cancel
      {90, "nut", {540, 400}, 90},     // through an object without a rectangle, with its scale
      {135, "spoke", {440 - 106.066f, 360 - 106.066f}, 135},
      {-45, "side", {440 + 106.066f, 360 - 106.066f}, -135},
      {0, "tab", {940 - 25, 360 + 50}, 90},  // turned about its bottom-left pivot
  };
  for (const Case& c : cases) {
    const auto items = lay_out(c.wheel);
    const UiItem& i = find(items, c.name);
    const std::string where = std::string(c.name) + " at " + std::to_string(c.wheel);
    EXPECT_NEAR(i.box.centre().x, c.centre.x, 1e-2) << where;
    EXPECT_NEAR(i.box.centre().y, c.centre.y, 1e-2) << where;
    EXPECT_NEAR(wrapped(i.angle - c.angle), 0, 1e-3) << where;
  }
  // The engine's own transform agrees with the layout (the canvas is at the
  // origin and the design screen's centre is the canvas's).
  const auto items = lay_out(135);
  for (const char* name : {"spoke", "side"}) {
    const UiItem& i = find(items, name);
    const Vec3 at = engines.back()->world().world_position(i.object.index());
    EXPECT_NEAR(i.box.centre().x, at.x + 640, 1e-2) << name;
    EXPECT_NEAR(i.box.centre().y, at.y + 360, 1e-2) << name;
  }
}

TEST_F(TurnedLayoutTest, BoxesKeepTheirSizeWhenTurned) {
  const auto items = lay_out(135);
  const UiItem& spoke = find(items, "spoke");
  EXPECT_NEAR(spoke.box.width(), 100, 1e-3);
  EXPECT_NEAR(spoke.box.height(), 40, 1e-3);
  const UiItem& nut = find(items, "nut");
  EXPECT_NEAR(nut.box.width(), 20, 1e-3);  // the hub's scale still applies
}

TEST_F(TurnedLayoutTest, UnturnedWheelKeepsExactBoxes) {
  const auto items = lay_out(0);
  const UiItem& wheel = find(items, "wheel");
  EXPECT_EQ(wheel.angle, 0);
  EXPECT_EQ(wheel.box.x0, 240);
  EXPECT_EQ(wheel.box.y0, 160);
  EXPECT_EQ(wheel.box.x1, 640);
  EXPECT_EQ(wheel.box.y1, 560);
  const UiItem& spoke = find(items, "spoke");
  EXPECT_EQ(spoke.angle, 0);
  EXPECT_EQ(spoke.box.x0, 390);
  EXPECT_EQ(spoke.box.y1, 530);
  // A whole turn, or turns that cancel, count as none.
  EXPECT_EQ(find(lay_out(360), "spoke").angle, 0);
  EXPECT_EQ(find(lay_out(90), "side").angle, 0);
}

TEST_F(TurnedLayoutTest, WorldRootsLeaveTheirOwnTurnToThe3DPass) {
  const auto items = lay_out(0);
  const UiItem& sign = find(items, "sign");
  EXPECT_EQ(sign.world_root, sign.object);
  EXPECT_EQ(sign.angle, 0);
  EXPECT_FLOAT_EQ(sign.box.x0, -1);
  EXPECT_FLOAT_EQ(sign.box.x1, 1);
  // A child's turn on the plane is its own, not the root's.
  const UiItem& sticker = find(items, "sticker");
  EXPECT_NEAR(sticker.angle, 90, 1e-3);
  EXPECT_NEAR(sticker.box.centre().x, 0.5f, 1e-5);
  EXPECT_NEAR(sticker.box.centre().y, 0, 1e-5);
}

TEST_F(TurnedLayoutTest, PointerIsTestedInTheTurnedRectanglesOwnFrame) {
  // At 90 degrees "side" stands upright again (100 x 40 at (440, 510)) and
  // "spoke" lies on its side: 40 wide, 100 tall, centred at (290, 360).
  // "tab" is always 50 wide and 100 tall, from x 890 to 940, y 360 to 460.
  // At 45 the wheel is a diamond: 282.8 from its centre straight up, 200
  // along its old diagonal.
  struct Case {
    float wheel;
    Vec2 at;
    const char* target;  // "" for nothing
  } cases[] = {
      {90, {290, 400}, "spoke"},  // inside the turned spoke, outside where it was upright
      {90, {330, 360}, "wheel"},  // inside the upright box, outside the turned one
      {90, {480, 510}, "side"},
      {90, {440, 545}, "wheel"},  // past the turned side's short edge
      {0, {590, 400}, "side"},    // upright "side" is turned -90: tall and thin
      {0, {630, 360}, "wheel"},   // inside its unturned box only
      {0, {900, 450}, "tab"},
      {0, {960, 380}, ""},        // where the tab lay before it turned
      {45, {440, 360 + 270}, "wheel"},
      {45, {440, 360 + 290}, ""},
      {45, {440 + 130, 360 + 130}, "wheel"},
      {45, {440 + 190, 360 + 190}, ""},  // inside the wheel's unturned square
  };
  for (const Case& c : cases) {
    const auto items = lay_out(c.wheel);
    const Hit h = hit_test(items, c.at);
    const std::string where = std::to_string(c.wheel) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y);
    EXPECT_EQ(h.target ? h.target.name() : "", c.target) << where;
    // Buttons are what they hit; the wheel is only a picture.
    EXPECT_EQ(h.button ? h.button.name() : "", std::string(c.target) == "wheel" ? "" : c.target) << where;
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
