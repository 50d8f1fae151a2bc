/*
 * Turns SDL events and polled controllers into one input state per frame. Events go through
 * handle, which gathers held names, fresh presses, pointer position, movement and wheel.
 * take_state then merges these with the controllers' current readings, lets an optional driver
 * replace the driving controls, and clears what counts for a single frame. So a frame's events
 * must be handled before its take_state call, or they show up one frame late.
 */
#include "player/desktop_input.hpp"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {
// Mouse axes in the units a look camera expects: a tenth of a pixel.
constexpr float kMouseAxisPerPixel = 0.1f;
// Deflection below this reads as zero, and the rest passes unscaled: raw 4000 is about 0.12 and
// gives 0, raw 5000 gives about 0.153.
constexpr float kStickDeadZone = 0.15f;

float stick(Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  return std::abs(v) < kStickDeadZone ? 0.0f : v;
}
}  // namespace

std::string key_name(SDL_Keycode key) {
  if (key == SDLK_SPACE) return "Space";
  return SDL_GetKeyName(key);
}

DesktopInput::DesktopInput() { open_controllers(); }
DesktopInput::~DesktopInput() = default;

// Rebuilds the whole list, since device indices may shift when a controller comes or goes.
// Clearing closes the old handles first; a controller that fails to open is skipped.
void DesktopInput::open_controllers() {
  pads_.clear();
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) pads_.emplace_back(c);
}

void DesktopInput::handle(const SDL_Event& e, const Viewport& viewport) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Auto-repeat would otherwise report a key that stays down as a new press again and again.
      if (!e.key.repeat) {
        const std::string k = key_name(e.key.keysym.sym);
        held_.insert(k);
        down_.insert(k);
      }
      break;
    // The name stays in down_, so a key tapped and released between two frames still counts as
    // pressed once.
    case SDL_KEYUP: held_.erase(key_name(e.key.keysym.sym)); break;
    // With a pixel ratio of 2 and a height of 1200, an event at y 100 becomes 1200 - 200 = 1000.
    case SDL_MOUSEMOTION:
      // The engine counts screen pixels from the lower left.
      mouse_ = {static_cast<float>(e.motion.x) * viewport.pixel_ratio,
                static_cast<float>(viewport.height) - static_cast<float>(e.motion.y) * viewport.pixel_ratio};
      mouse_delta_.x += static_cast<float>(e.motion.xrel);
      mouse_delta_.y -= static_cast<float>(e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      const std::string name = "mouse" + std::to_string(b);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        held_.insert(name);
        down_.insert(name);
      } else {
        held_.erase(name);
      }
      break;
    }
    case SDL_MOUSEWHEEL: wheel_ += static_cast<float>(e.wheel.y) * 0.1f; break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: open_controllers(); break;
    default: break;
  }
}

// The controller deflected furthest wins, sign kept: -0.8 beats 0.5. Without controllers the
// answer is 0.
float DesktopInput::gamepad_axis(SDL_GameControllerAxis axis) const {
  float best = 0;
  for (const auto& p : pads_) {
    const float v = stick(SDL_GameControllerGetAxis(p.get(), axis));
    if (std::abs(v) > std::abs(best)) best = v;
  }
  return best;
}

bool DesktopInput::gamepad_button(SDL_GameControllerButton button) const {
  return std::any_of(pads_.begin(), pads_.end(),
                     [&](const auto& p) { return SDL_GameControllerGetButton(p.get(), button) != 0; });
}

InputState DesktopInput::take_state() {
  InputState s;
  auto held = [&](std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return held_.contains(k); });
  };
  float vertical = (held({"W", "Up"}) ? 1.0f : 0.0f) - (held({"S", "Down"}) ? 1.0f : 0.0f);
  float horizontal = (held({"D", "Right"}) ? 1.0f : 0.0f) - (held({"A", "Left"}) ? 1.0f : 0.0f);
  // Triggers throttle and brake; the left stick steers (and walks).
  const float triggers = gamepad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - gamepad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  // SDL's stick Y grows downward, so it is negated to make pushing forward positive.
  const float stick_y = -gamepad_axis(SDL_CONTROLLER_AXIS_LEFTY);
  const float pad_vertical = std::abs(triggers) > std::abs(stick_y) ? triggers : stick_y;
  // The pad takes over only when strictly stronger, so a pressed key at 1 holds against it, while
  // opposite keys cancel to 0 and leave it in charge.
  if (std::abs(pad_vertical) > std::abs(vertical)) vertical = pad_vertical;
  const float pad_horizontal = gamepad_axis(SDL_CONTROLLER_AXIS_LEFTX);
  if (std::abs(pad_horizontal) > std::abs(horizontal)) horizontal = pad_horizontal;
  bool handbrake = held({"Space"}) || gamepad_button(SDL_CONTROLLER_BUTTON_A) ||
                   gamepad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  // An answer replaces all three controls, zeros included; mouse, wheel and the held key names
  // still come from the person.
  if (driver_)
    if (const auto axes = driver_()) {
      vertical = axes->vertical;
      horizontal = axes->horizontal;
      handbrake = axes->handbrake;
    }
  s.axes["Vertical"] = std::clamp(vertical, -1.0f, 1.0f);
  s.axes["Horizontal"] = std::clamp(horizontal, -1.0f, 1.0f);
  const Vec2 look{gamepad_axis(SDL_CONTROLLER_AXIS_RIGHTX) * 8.0f, -gamepad_axis(SDL_CONTROLLER_AXIS_RIGHTY) * 8.0f};
  s.axes["Mouse X"] = mouse_delta_.x * kMouseAxisPerPixel + look.x * kMouseAxisPerPixel;
  s.axes["Mouse Y"] = mouse_delta_.y * kMouseAxisPerPixel + look.y * kMouseAxisPerPixel;
  s.axes["Mouse ScrollWheel"] = wheel_;
  // The names added below go into this copy, so they last one frame and need no release event.
  s.held = held_;
  s.down = down_;
  if (handbrake) s.held.insert("Handbrake");
  // The orbit camera turns while its drag button is held; a deflected
  // right stick is that drag.
  if (look.x != 0 || look.y != 0 || gamepad_button(SDL_CONTROLLER_BUTTON_RIGHTSTICK)) s.held.insert("mouse1");
  s.mouse = mouse_;
  // Movement, wheel and presses start afresh; held keys and the pointer position carry over.
  mouse_delta_ = {};
  wheel_ = 0;
  down_.clear();
  return s;
}

void DesktopInput::release_all() {
  held_.clear();
  down_.clear();
  mouse_delta_ = {};
  wheel_ = 0;
}

}  // namespace zd
