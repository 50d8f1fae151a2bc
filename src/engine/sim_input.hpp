#pragma once
// The simulated input devices. Whoever drives them (a scenario, the desktop
// player) replaces the whole state at once; keys given as going down are down
// in the next frame only, everything else stays until the next state.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/services.hpp"

namespace zd {

struct InputState {
  std::map<std::string, float, std::less<>> axes{};
  // Keys, virtual buttons and mouse buttons ("mouse0" to "mouse2").
  std::set<std::string, std::less<>> held{};
  std::set<std::string, std::less<>> down{};
  Vec2 mouse{};
  std::vector<Touch> touches{};
};

class SimInput final : public Input {
 public:
  static const std::vector<std::string>& axis_names();
  static bool is_axis(std::string_view name);

  SimInput(const Time& time, Log& log) : time_(time), log_(log) {}

  // Takes effect at once; the `down` entries count as going down (and held)
  // during the next frame only.
  void set_state(InputState state);
  void set_screen(int width, int height);
  void set_touch_screen(bool touch) { touch_screen_ = touch; }

  float axis(std::string_view name) const override;
  bool button(std::string_view name) const override;
  bool button_down(std::string_view name) const override;
  bool key(std::string_view name) const override;
  bool key_down(std::string_view name) const override;
  bool mouse_button(int button) const override;
  bool mouse_button_down(int button) const override;
  Vec2 mouse_position() const override { return state_.mouse; }
  const std::vector<Touch>& touches() const override { return state_.touches; }
  bool cursor_locked() const override { return cursor_locked_; }
  void set_cursor_locked(bool locked) override { cursor_locked_ = locked; }
  int screen_width() const override { return width_; }
  int screen_height() const override { return height_; }
  bool touch_screen() const override { return touch_screen_; }
  void hold_axis(const void* source, std::string_view name, float value) override;
  void hold_button(const void* source, std::string_view name) override;

 private:
  bool down_now() const { return time_.frame_count() == down_frame_; }
  struct Hold {
    const void* source;
    std::string name;
    bool button = false;
    float value = 0;
    uint64_t frame = 0;
  };
  bool current(const Hold& h) const { return h.frame + 1 >= time_.frame_count(); }
  void hold(Hold h);
  bool held_by_control(std::string_view button) const;

  const Time& time_;
  Log& log_;
  InputState state_;
  uint64_t down_frame_ = 0;
  bool cursor_locked_ = false;
  int width_ = 1280;
  int height_ = 720;
  bool touch_screen_ = false;
  std::vector<Hold> holds_;
  mutable std::set<std::string, std::less<>> unknown_axes_;
};

}  // namespace zd
