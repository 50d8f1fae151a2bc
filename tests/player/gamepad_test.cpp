// A gamepad drives as the keys do: an SDL virtual controller, moved as a
// person's thumbs and fingers would, read through the desktop input.
#include <gtest/gtest.h>

#include <SDL.h>

#include "player/desktop_input.hpp"

namespace zd {
namespace {

// Attaches a virtual SDL joystick that SDL takes for a game controller, sets its raw axes and
// buttons, and checks the InputState that DesktopInput makes of them. Values set through axis()
// and button() reach the input only when state() pumps SDL, so each check sets first and then
// calls state(). The pad keeps its values between calls, so a test must put back what it moved
// unless it wants it held.
class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lets joystick events through while no window of the program has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version field does not match.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One raw axis and one raw button for each controller one, so that the controller enums can
    // serve as raw indices in axis() and button().
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // Gives the device index, or a negative number on failure.
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device_)) << "the virtual pad is not taken for a controller";
    // Triggers rest released, as on a real pad.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // Made last, when the pad is already attached and its triggers are at rest.
    input_ = std::make_unique<DesktopInput>();
  }
  // GoogleTest runs this even after a failed assertion in SetUp, hence the two guards. The input
  // goes first, while the joystick and the SDL subsystem still exist.
  void TearDown() override {
    input_.reset();
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  InputState state() {
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    return input_->take_state();
  }

  // Stays negative until a pad is attached, which tells TearDown that there is nothing to detach.
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  std::unique_ptr<DesktopInput> input_;
};

struct AxisCase {
  const char* what;
  SDL_GameControllerAxis axis;
  Sint16 value;
  // A virtual pad's raw trigger rests at the bottom of its range, which
  // SDL's mapping reads as released.
  Sint16 rest;
  const char* engine_axis;
  float expected;
};

TEST_F(Gamepad, SticksAndTriggersSetTheDrivingAxes) {
  // SDL counts a stick pushed up as negative, while the engine's "Vertical" is positive for
  // throttle, so -32768 must come out as 1. The barely moved stick is 3000 / 32767, about 0.09,
  // well over the 0.01 tolerance, so it passes only if small values are cut to zero.
  const AxisCase cases[] = {
      {"right trigger is throttle", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -32768, "Vertical", 1.0f},
      {"left trigger brakes", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -32768, "Vertical", -1.0f},
      {"left stick up is throttle", SDL_CONTROLLER_AXIS_LEFTY, -32768, 0, "Vertical", 1.0f},
      {"left stick down brakes", SDL_CONTROLLER_AXIS_LEFTY, 32767, 0, "Vertical", -1.0f},
      {"left stick right steers right", SDL_CONTROLLER_AXIS_LEFTX, 32767, 0, "Horizontal", 1.0f},
      {"left stick left steers left", SDL_CONTROLLER_AXIS_LEFTX, -32768, 0, "Horizontal", -1.0f},
      {"a stick barely off centre is no steering", SDL_CONTROLLER_AXIS_LEFTX, 3000, 0, "Horizontal", 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    axis(c.axis, c.value);
    const InputState s = state();
    EXPECT_NEAR(s.axes.at(c.engine_axis), c.expected, 0.01f);
    // Letting go also gives the next case an idle pad, as all cases share one.
    axis(c.axis, c.rest);
    EXPECT_NEAR(state().axes.at(c.engine_axis), 0.0f, 0.01f) << "the axis stays after the pad is let go";
  }
}

TEST_F(Gamepad, ButtonsHoldTheHandbrakeAndTheRightStickTurnsTheCamera) {
  EXPECT_FALSE(state().held.contains("Handbrake"));
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(state().held.contains("Handbrake"));
  button(SDL_CONTROLLER_BUTTON_A, false);
  // A is released and the shoulder pressed before the next state(), so the handbrake must now come
  // from the shoulder alone.
  button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  EXPECT_TRUE(state().held.contains("Handbrake"));
  button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  EXPECT_FALSE(state().held.contains("Handbrake"));

  axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  const InputState turning = state();
  EXPECT_GT(turning.axes.at("Mouse X"), 0.0f);
  EXPECT_TRUE(turning.held.contains("mouse1")) << "the orbit camera turns only while its drag button is held";
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  EXPECT_FALSE(state().held.contains("mouse1"));
}

TEST_F(Gamepad, AnotherDriverTakesThePadsPlace) {
  // Throttle and handbrake stay pressed to the end of the test, so a value from the pad that
  // leaked past the driver would show.
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  button(SDL_CONTROLLER_BUTTON_A, true);
  input_->set_driver([] { return std::optional<DrivingAxes>(DrivingAxes{-0.5f, 0.25f, false}); });
  const InputState s = state();
  EXPECT_FLOAT_EQ(s.axes.at("Vertical"), -0.5f);
  EXPECT_FLOAT_EQ(s.axes.at("Horizontal"), 0.25f);
  EXPECT_FALSE(s.held.contains("Handbrake"));
  // A driver with nothing to say leaves the controls to the person.
  input_->set_driver([] { return std::optional<DrivingAxes>(); });
  // The pad was not touched again; its held trigger and button must count once more.
  const InputState own = state();
  EXPECT_FLOAT_EQ(own.axes.at("Vertical"), 1.0f);
  EXPECT_TRUE(own.held.contains("Handbrake"));
}

}  // namespace
}  // namespace zd
