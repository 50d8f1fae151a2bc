// On-screen controls and the keyboard feed one input: holds add to the
// device state and let go when not renewed; pads hold while pressed on their
// rectangle and show only on touch screens unless asked.
#include "drive/DrivePad.hpp"
#include "drive/car_fixture.hpp"
#include "drive/screen_rect.hpp"

namespace zd::drive_test {
namespace {

// Feeds device state and holds into a running engine's input, then reads back the axes and buttons
// the game would see. `set_state` replaces the raw device state, while holds add to it and lapse
// as frames pass, so the order of `hold`, `set_state` and `frames` calls matters. The pad tests go
// one step further out: a touch or mouse position lands on a pad, and the pad does the holding.
// Pads are placed from the canvas centre but touches are in screen pixels, hence sums such as 640
// + 500 and 360 - 250.
class Controls : public CarTest {
 protected:
  SimInput& input() { return engine->devices().input; }
  // Forces showOnDesktop on, since a pad without it switches itself off when there is no touch
  // screen; tests about hiding set the field back afterwards.
  static Json pad(const std::string& name, Vec3 at, Json fields, Json rect = {{"size", {100, 100}}}) {
    fields["showOnDesktop"] = true;
    return obj(name, at, {{"rect", rect}, {"components", {{{"type", "DrivePad"}, {"fields", fields}}}}});
  }
  static Json canvas(Json children) {
    return obj("canvas", {0, 0, 0}, {{"rect", {{"size", {1280, 720}}}}, {"children", children}});
  }
};

TEST_F(Controls, HoldsAddToTheDeviceAxisWithinMinusOneAndOne) {
  start(Json::array({floor()}));
  // The addresses of a and b stand for two separate controls, so their values are not used.
  const int a = 0, b = 0;
  InputState s;
  s.axes["Vertical"] = 0.5f;
  input().set_state(s);
  input().hold_axis(&a, "Vertical", 0.25f);
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 0.75f);
  input().hold_axis(&b, "Vertical", 1);
  // 0.5 from the device, 0.25 from a and 1 from b add up to 1.75, which is cut to 1.
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 1);
  // A control holds one value per name: a new hold replaces its own.
  input().hold_axis(&b, "Vertical", -1);
  // 0.5 + 0.25 - 1 = -0.25. Had b's earlier hold of 1 stayed, the sum would be 0.75.
  EXPECT_FLOAT_EQ(input().axis("Vertical"), -0.25f);
  input().hold_axis(&a, "Horizontal", -1);
  EXPECT_FLOAT_EQ(input().axis("Horizontal"), -1);
  // Mouse movement is not clamped while nothing holds it.
  s.axes["Mouse X"] = 3;
  input().set_state(s);
  EXPECT_FLOAT_EQ(input().axis("Mouse X"), 3);
}

TEST_F(Controls, AHoldLastsThroughTheNextFrameOnly) {
  start(Json::array({floor()}));
  const int a = 0;
  input().hold_axis(&a, "Vertical", 1);
  input().hold_button(&a, "Handbrake");
  frames(1);
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 1);
  EXPECT_TRUE(input().button("Handbrake"));
  // Nothing renewed the holds during the first frame, so the second drops them. A control that
  // wants to stay pressed has to hold again each frame.
  frames(1);
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 0);
  EXPECT_FALSE(input().button("Handbrake"));
}

TEST_F(Controls, AnUnknownAxisIsReportedAndHoldsNothing) {
  start(Json::array({floor()}));
  const int a = 0;
  input().hold_axis(&a, "Throttle", 1);
  EXPECT_FLOAT_EQ(input().axis("Throttle"), 0);
  EXPECT_NE(std::find(engine->log().lines().begin(), engine->log().lines().end(),
                      "error: Input axis \"Throttle\" is not set up"),
            engine->log().lines().end());
}

TEST_F(Controls, SpaceHoldsTheHandbrake) {
  start(Json::array({floor()}));
  InputState s;
  s.held.insert("Space");
  input().set_state(s);
  EXPECT_TRUE(input().button("Handbrake"));
}

TEST_F(Controls, ScreenRectanglesFollowTheCanvasAndStretchToTheScreen) {
  start({canvas({obj("pad", {540, -250, 0}, {{"rect", {{"size", {140, 180}}}}}),
                 obj("corner", {0, 0, 0}, {{"rect", {{"size", {100, 50}}, {"pivot", {0, 0}}}}})})});
  // The screen has the canvas's own size, so the scale is 1 and the x range is 1180 plus or minus
  // 70.
  const auto pad = drive::screen_rect(named("pad"), 1280, 720);
  ASSERT_TRUE(pad);
  EXPECT_FLOAT_EQ(pad->min.x, 640 + 540 - 70);
  EXPECT_FLOAT_EQ(pad->min.y, 360 - 250 - 90);
  EXPECT_FLOAT_EQ(pad->max.x, 640 + 540 + 70);
  EXPECT_FLOAT_EQ(pad->max.y, 360 - 250 + 90);
  // A pivot at the lower left puts the rectangle up and right of its place.
  const auto corner = drive::screen_rect(named("corner"), 2560, 1440);
  ASSERT_TRUE(corner);
  // At 2560 by 1440 the canvas is scaled by 2: its centre is at (1280, 720) and the height of 50
  // becomes 100.
  EXPECT_FLOAT_EQ(corner->min.x, 1280);
  EXPECT_FLOAT_EQ(corner->max.y, 720 + 100);
  EXPECT_FALSE(drive::screen_rect(named("canvas").parent(), 1280, 720));
}

TEST_F(Controls, APadHoldsItsAxisWhileATouchOrTheMouseIsOnIt) {
  start({canvas({pad("gas", {500, -250, 0}, {{"axis", "Vertical"}, {"value", 1}}),
                 pad("left", {-500, -250, 0}, {{"axis", "Horizontal"}, {"value", -1}})})});
  frames(1);
  InputState s;
  // This is the centre of the gas pad, (1140, 110) in pixels; the left pad is far from it.
  s.touches.push_back({TouchPhase::Stationary, {640 + 500, 360 - 250}, {}});
  input().set_state(s);
  frames(2);
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 1);
  EXPECT_FLOAT_EQ(input().axis("Horizontal"), 0);
  EXPECT_TRUE(named("gas").get_component<DrivePad>()->Pressed());
  // An ended touch presses nothing; the hold lapses a frame later.
  s.touches[0].phase = TouchPhase::Ended;
  input().set_state(s);
  frames(2);
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 0);
  // Clearing the state drops the touch as well, so only the mouse can press from here on.
  s = {};
  s.held.insert("mouse0");
  // 30 pixels off the centre both ways, still inside the pad's half size of 50.
  s.mouse = {640 - 500 + 30, 360 - 250 - 30};
  input().set_state(s);
  frames(2);
  EXPECT_FLOAT_EQ(input().axis("Horizontal"), -1);
  // The mouse off the pad presses nothing.
  s.mouse = {640, 360};
  input().set_state(s);
  frames(2);
  EXPECT_FLOAT_EQ(input().axis("Horizontal"), 0);
}

TEST_F(Controls, APadHiddenWhileHeldLetsGo) {
  start({canvas({pad("gas", {0, 0, 0}, {{"axis", "Vertical"}, {"value", 1}})})});
  InputState s;
  s.touches.push_back({TouchPhase::Moved, {640, 360}, {}});
  input().set_state(s);
  frames(2);
  // Without a proven hold first, the zero at the end would show nothing.
  ASSERT_FLOAT_EQ(input().axis("Vertical"), 1);
  // The touch stays down; only the pad goes inactive, so its hold is no longer renewed and lapses.
  named("canvas").set_active(false);
  frames(2);
  EXPECT_FLOAT_EQ(input().axis("Vertical"), 0);
}

TEST_F(Controls, PadsHideOnADesktopUnlessAsked) {
  Json hidden = pad("shy", {0, 0, 0}, {{"axis", "Vertical"}});
  hidden["components"][0]["fields"]["showOnDesktop"] = false;
  start({canvas({hidden, pad("shown", {300, 0, 0}, {{"axis", "Vertical"}})})});
  frames(1);
  EXPECT_FALSE(named("shy").active_self());
  EXPECT_TRUE(named("shown").active_self());
}

TEST_F(Controls, PadsShowOnATouchScreen) {
  Json p = pad("gas", {0, 0, 0}, {{"axis", "Vertical"}});
  p["components"][0]["fields"]["showOnDesktop"] = false;
  game.add_scene("main", {{"objects", {canvas({p})}}});
  auto parts = testing::test_parts();
  // A phone among the platform parts makes the input report a touch screen, which keeps the pad
  // visible although showOnDesktop is off.
  parts.phone = Phone{};
  engine = std::make_unique<Engine>(types, game.data(), std::move(parts));
  ASSERT_FALSE(engine->load_scene_now("main"));
  frames(1);
  EXPECT_TRUE(engine->devices().input.touch_screen());
  EXPECT_TRUE(named("gas").active_self());
}

TEST_F(Controls, PadsAndKeysDriveTheCarTogether) {
  start({floor(), canvas({pad("right", {500, 0, 0}, {{"axis", "Horizontal"}, {"value", 1}})}), car({0, 0.7f, 0})});
  InputState s;
  s.axes["Vertical"] = 1;
  s.touches.push_back({TouchPhase::Stationary, {640 + 500, 360}, {}});
  input().set_state(s);
  seconds(1.5f);
  // The keyboard's gas and the pad's steering at once: a right-hand turn.
  EXPECT_GT(car_drive().Speed(), 4);
  EXPECT_GT(car_object().forward().x, 0.3f);
  EXPECT_GT(car_object().position().x, 0.5f);
}

}  // namespace
}  // namespace zd::drive_test
