/*
 * Answers input queries from two sources: the device state last set as a whole, and holds that
 * controls place on an axis or button. A hold lapses unless it is renewed, so a control repeats
 * its call while it is in use. Both sources are timed by the frame count of the shared Time.
 */
#include "engine/sim_input.hpp"

#include <algorithm>

namespace zd {

namespace {

// The platform's input configuration: the virtual buttons and the keys that
// work them, besides the button's own name.
const std::map<std::string, std::vector<std::string>, std::less<>>& button_keys() {
  // One key may work several buttons: Space held makes both Jump and Handbrake true.
  static const std::map<std::string, std::vector<std::string>, std::less<>> keys = {{"Jump", {"Space"}}, {"Handbrake", {"Space"}}};
  return keys;
}

std::string mouse_name(int button) { return "mouse" + std::to_string(button); }

}  // namespace

const std::vector<std::string>& SimInput::axis_names() {
  static const std::vector<std::string> names = {"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                                 "Mouse ScrollWheel"};
  return names;
}

bool SimInput::is_axis(std::string_view name) {
  const auto& n = axis_names();
  return std::find(n.begin(), n.end(), name) != n.end();
}

void SimInput::set_state(InputState state) {
  state_ = std::move(state);
  // State set in frame 7 makes its `down` keys go down in frame 8, so everything that reads input
  // in that frame sees the press.
  down_frame_ = time_.frame_count() + 1;
}

void SimInput::set_screen(int width, int height) {
  width_ = width;
  height_ = height;
}

float SimInput::axis(std::string_view name) const {
  if (!is_axis(name)) {
    // Reported once: components read their axes every step.
    if (unknown_axes_.insert(std::string(name)).second)
      log_.error("Input axis \"" + std::string(name) + "\" is not set up");
    return 0;
  }
  const auto it = state_.axes.find(name);
  const float own = it == state_.axes.end() ? 0 : it->second;
  float held = 0;
  bool any = false;
  for (const Hold& h : holds_)
    if (!h.button && h.name == name && current(h)) {
      held += h.value;
      any = true;
    }
  // Holds add to the device value within -1 to 1: 0.8 with a hold of 0.5 gives 1. Without a hold
  // the device value passes unclamped, whatever its size.
  return any ? std::clamp(own + held, -1.0f, 1.0f) : own;
}

void SimInput::hold(Hold h) {
  // Drops lapsed holds and the same source's earlier hold on this name, so holding twice in a
  // frame doesn't count double. Different sources on one axis still add up. A hold made in frame
  // 10 counts in frames 10 and 11.
  std::erase_if(holds_, [&](const Hold& old) {
    return !current(old) || (old.source == h.source && old.button == h.button && old.name == h.name);
  });
  h.frame = time_.frame_count();
  holds_.push_back(std::move(h));
}

void SimInput::hold_axis(const void* source, std::string_view name, float value) {
  // Shares the set of reported names with axis(), so a name that is both read and held is logged
  // once.
  if (!is_axis(name)) {
    if (unknown_axes_.insert(std::string(name)).second)
      log_.error("Input axis \"" + std::string(name) + "\" is not set up");
    return;
  }
  hold({source, std::string(name), false, value, 0});
}

void SimInput::hold_button(const void* source, std::string_view name) { hold({source, std::string(name), true, 0, 0}); }

bool SimInput::held_by_control(std::string_view button) const {
  return std::any_of(holds_.begin(), holds_.end(),
                     [&](const Hold& h) { return h.button && h.name == button && current(h); });
}

// A key listed only in `down` also counts as held during its one frame.
bool SimInput::key(std::string_view name) const { return state_.held.contains(name) || key_down(name); }

bool SimInput::key_down(std::string_view name) const { return down_now() && state_.down.contains(name); }

bool SimInput::button(std::string_view name) const {
  if (key(name) || held_by_control(name)) return true;
  const auto it = button_keys().find(name);
  return it != button_keys().end() &&
         std::any_of(it->second.begin(), it->second.end(), [&](const std::string& k) { return key(k); });
}

// Looks at keys only: a control's hold makes button() true but gives no press here.
bool SimInput::button_down(std::string_view name) const {
  if (key_down(name)) return true;
  const auto it = button_keys().find(name);
  return it != button_keys().end() &&
         std::any_of(it->second.begin(), it->second.end(), [&](const std::string& k) { return key_down(k); });
}

bool SimInput::mouse_button(int button) const { return key(mouse_name(button)); }

bool SimInput::mouse_button_down(int button) const { return key_down(mouse_name(button)); }

}  // namespace zd
