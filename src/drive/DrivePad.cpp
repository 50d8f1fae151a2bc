#include "drive/DrivePad.hpp"

#include "drive/screen_rect.hpp"

namespace zd {

void DrivePad::describe(TypeBuilder<DrivePad>& t) {
  t.field("axis", &DrivePad::axis);
  t.field("value", &DrivePad::value);
  t.field("button", &DrivePad::button);
  t.field("showOnDesktop", &DrivePad::showOnDesktop);
  t.property("Pressed", &DrivePad::Pressed);
}

void DrivePad::on_start() {
  if (!services().input().touch_screen() && !showOnDesktop) object().set_active(false);
}

void DrivePad::on_frame() {
  Input& input = services().input();
  const auto area = drive::screen_rect(object(), input.screen_width(), input.screen_height());
  pressed_ = false;
  if (area) {
    for (const Touch& t : input.touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && area->contains(t.position))
        pressed_ = true;
    if (input.mouse_button(0) && area->contains(input.mouse_position())) pressed_ = true;
  }
  // A hold lasts one frame: the pad renews it while pressed, so a pad that
  // is hidden or removed lets go by itself.
  if (!pressed_) return;
  if (button.empty()) input.hold_axis(this, axis, value);
  else input.hold_button(this, button);
}

}  // namespace zd
