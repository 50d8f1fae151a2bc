#pragma once
// The player's input devices: named axes and buttons, keys, the mouse, touches
// and the cursor lock. Screen positions are pixels from the lower left corner.
#include <string_view>
#include <vector>

#include "platform/field_types.hpp"
#include "platform/math.hpp"

namespace zd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 delta;  // movement since the last frame, pixels
  friend bool operator==(const Touch&, const Touch&) = default;
};

class Input {
 public:
  virtual ~Input() = default;
  // "Horizontal", "Vertical" (-1 to 1), "Mouse X", "Mouse Y" (movement this
  // frame, positive right and up) and "Mouse ScrollWheel" (positive forward).
  // A name the platform does not know reads 0.
  virtual float axis(std::string_view name) const = 0;
  // Virtual buttons of the platform's input configuration, such as "Jump".
  virtual bool button(std::string_view name) const = 0;
  virtual bool button_down(std::string_view name) const = 0;
  // Keys by name ("Home", "End", "R", "Space"): held now, or went down in
  // the current frame.
  virtual bool key(std::string_view name) const = 0;
  virtual bool key_down(std::string_view name) const = 0;
  // Mouse buttons 0 (left), 1 (right) and 2 (middle).
  virtual bool mouse_button(int button) const = 0;
  virtual bool mouse_button_down(int button) const = 0;
  virtual Vec2 mouse_position() const = 0;
  virtual const std::vector<Touch>& touches() const = 0;
  virtual bool cursor_locked() const = 0;
  virtual void set_cursor_locked(bool locked) = 0;
  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;
  // Whether the screen takes touches (a phone); on-screen controls show there.
  virtual bool touch_screen() const = 0;

  // On-screen controls (pedals, steering pads) hold an axis or a button
  // while they are pressed. Each control is one `source` holding at most one
  // value per name; a hold lasts through the next frame, so a control
  // renews it every frame it is pressed and lets go by not renewing it.
  // What the controls hold adds to the devices' own state: axes sum and
  // stay within -1 and 1, a held button reads as held.
  virtual void hold_axis(const void* source, std::string_view name, float value) = 0;
  virtual void hold_button(const void* source, std::string_view name) = 0;

  bool key(const Key& k) const { return key(std::string_view(k.name)); }
  bool key_down(const Key& k) const { return key_down(std::string_view(k.name)); }
  int touch_count() const { return static_cast<int>(touches().size()); }
};

}  // namespace zd
