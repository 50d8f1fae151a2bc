// The simulated input: each state replaces the last; keys going down are
// down (and held) in exactly the next frame, physics steps included; axes,
// held keys and touches stay until replaced.
#include <gtest/gtest.h>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Writes what it reads in every physics step and frame routine.
class Reader : public Component {
 public:
  // The scene entry gives only the component's type, so there are no fields to register.
  static void describe(TypeBuilder<Reader>&) {}
  void on_physics_step() override { read("step"); }
  void on_frame() override { read("frame"); }

 private:
  void read(const char* when) {
    const Input& in = services().input();
    // The count in each line ties a physics step to its frame: the step runs before the frame
    // routine and already carries the same number, as in "step 1" and then "frame 1".
    std::string s = std::string(when) + " " + std::to_string(services().time().frame_count()) + ":";
    // The order of these checks fixes the order of the words in the expected lines.
    if (in.key_down("R")) s += " R-down";
    if (in.key("R")) s += " R";
    if (in.key(Key{"Home"})) s += " Home";
    // Jump is asked for as a button, not a key. The first test puts only Space down and expects
    // this to answer, so it also covers the button's binding.
    if (in.button_down("Jump")) s += " Jump-down";
    if (in.mouse_button_down(2)) s += " m2-down";
    if (in.mouse_button(0)) s += " m0";
    services().log().info(s);
  }
};

class InputTest : public ::testing::Test {
 protected:
  // Reader is registered before the scene that names it is loaded. An empty result from the load
  // means success.
  InputTest() {
    types.add<Reader>("Reader");
    game.add_scene("main", {{"objects", {{{"name", "r"}, {"components", {{{"type", "Reader"}}}}}}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    EXPECT_FALSE(engine->load_scene_now("main"));
  }
  SimInput& input() { return engine->devices().input; }
  // Returns only the lines logged by these n frames, because the log's length is noted first. With
  // one Reader a frame gives two lines, so frames(3) gives six.
  std::vector<std::string> frames(int n) {
    const size_t from = engine->log().lines().size();
    for (int i = 0; i < n; ++i) engine->run_frame();
    return {engine->log().lines().begin() + static_cast<std::ptrdiff_t>(from), engine->log().lines().end()};
  }

  // Members are destroyed in reverse order, so the engine goes before the registry and the game
  // data it was built from.
  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

TEST_F(InputTest, KeysGoingDownAreDownInTheNextFrameOnly) {
  // R is given only as down, yet it reads as held too, and both end after frame 1. Home and mouse0
  // are given as held, so they last through frame 3 and never read as going down.
  input().set_state({.held = {"Home", "mouse0"}, .down = {"R", "Space", "mouse2"}});
  EXPECT_FALSE(input().key_down("R")) << "between frames nothing has gone down yet";
  EXPECT_EQ(frames(3), (std::vector<std::string>{
                           "info: step 1: R-down R Home Jump-down m2-down m0",
                           "info: frame 1: R-down R Home Jump-down m2-down m0",
                           "info: step 2: Home m0",
                           "info: frame 2: Home m0",
                           "info: step 3: Home m0",
                           "info: frame 3: Home m0",
                       }));
}

TEST_F(InputTest, EachStateReplacesTheWholeLastOne) {
  input().set_state({.held = {"Home"}, .down = {"R"}});
  // No frame has run since the first state, so its press of R is dropped unseen, and Home goes
  // with it.
  input().set_state({.held = {"mouse0"}});
  EXPECT_EQ(frames(1), (std::vector<std::string>{"info: step 1: m0", "info: frame 1: m0"}));
}

TEST_F(InputTest, AxesAndTouchesStayWithTheirPhasesUntilReplaced) {
  const std::vector<Touch> touches = {{TouchPhase::Began, {10, 20}, {0, 0}},
                                      {TouchPhase::Moved, {300, 40}, {5, -2}}};
  input().set_state({.axes = {{"Horizontal", -1}, {"Mouse X", 0.5f}}, .mouse = {640, 360}, .touches = touches});
  frames(5);
  EXPECT_EQ(input().axis("Horizontal"), -1);
  EXPECT_EQ(input().axis("Mouse X"), 0.5f);
  EXPECT_EQ(input().axis("Vertical"), 0) << "an axis not given reads 0";
  EXPECT_EQ(input().touches(), touches) << "a began touch stays began until the next state";
  EXPECT_EQ(input().mouse_position(), (Vec2{640, 360}));

  input().set_state({});
  EXPECT_EQ(input().axis("Horizontal"), 0);
  EXPECT_EQ(input().touch_count(), 0);
}

TEST_F(InputTest, AnAxisThePlatformDoesNotKnowReadsZeroAndIsReportedOnce) {
  EXPECT_EQ(input().axis("Horizontl"), 0);
  EXPECT_EQ(input().axis("Horizontl"), 0);
  // The whole log is compared, so a second report for the second question would fail here.
  EXPECT_EQ(engine->log().lines(), (std::vector<std::string>{"error: Input axis \"Horizontl\" is not set up"}));
}

TEST_F(InputTest, CursorLockAndScreenSizeAreTheEnginesOwn) {
  Input& in = engine->services().input();
  // The game's view of the input and the simulated device are one object, which is why the lock
  // set through one can be checked after a new state is given to the other.
  EXPECT_EQ(&in, &input());
  EXPECT_FALSE(in.cursor_locked());
  in.set_cursor_locked(true);
  input().set_state({});
  EXPECT_TRUE(in.cursor_locked()) << "a new input state leaves the lock alone";
  EXPECT_EQ(in.screen_width(), 1280);
  EXPECT_EQ(in.screen_height(), 720);

  // Built while the first engine's cursor is still locked, so a shared lock would show.
  Engine other(types, game.data(), testing::test_parts());
  EXPECT_FALSE(other.services().input().cursor_locked()) << "engines share no input";
}

}  // namespace
}  // namespace zd
