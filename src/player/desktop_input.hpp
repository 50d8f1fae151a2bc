#pragma once
// Keyboard, mouse and gamepad into the engine's input state: the driving
// axes "Vertical" (throttle +1, brake and reverse -1) and "Horizontal"
// (steer right +1), the held "Handbrake", keys by name, the mouse's
// movement as "Mouse X"/"Mouse Y" and its buttons.
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/sim_input.hpp"
#include "player/viewport.hpp"

namespace zd {

// What a driver other than the person (the autopilot) sets: the same
// three controls the driving keys set.
struct DrivingAxes {
  float vertical = 0;
  float horizontal = 0;
  bool handbrake = false;
};

class DesktopInput {
 public:
  // Asked every frame; an answer takes the driving keys' place for that
  // frame, nothing leaves them to the person.
  using Driver = std::function<std::optional<DrivingAxes>()>;

  DesktopInput();
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  // Takes one event the interface did not keep for itself.
  void handle(const SDL_Event& event, const Viewport& viewport);
  // The state for the coming frame; movement and keys gone down since the
  // last call count once.
  InputState take_state();
  // Forgets held keys and buttons, as when the window loses focus (their
  // releases would never arrive).
  void release_all();
  void set_driver(Driver driver) { driver_ = std::move(driver); }

 private:
  void open_controllers();
  float gamepad_axis(SDL_GameControllerAxis axis) const;
  bool gamepad_button(SDL_GameControllerButton button) const;

  std::set<std::string, std::less<>> held_, down_;
  Vec2 mouse_{}, mouse_delta_{};
  float wheel_ = 0;
  struct ControllerClose {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  std::vector<std::unique_ptr<SDL_GameController, ControllerClose>> pads_;
  Driver driver_;
};

// The engine's name for an SDL key: "W", "Space", "Up", "Escape", "Home".
std::string key_name(SDL_Keycode key);

}  // namespace zd
