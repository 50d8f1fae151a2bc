/*
 * Turns touches and the left mouse button into a held axis or button. At start the pad may switch
 * its own object off; after that, each frame works out the pressed state afresh against the pad's
 * current screen rectangle and, if pressed, renews the hold.
 */
#include "drive/DrivePad.hpp"

#include "drive/screen_rect.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void DrivePad::describe(TypeBuilder<DrivePad>& t) {
  t.summary("An on-screen pedal or steering pad: while a touch or the held left mouse button is on its rectangle it holds its input axis (or button) through the input service, beside the keyboard. Shown on touch screens; hidden on a desktop unless asked.");
  t.field("axis", &DrivePad::axis).doc("the input axis held (\"Vertical\", \"Horizontal\")");
  t.field("value", &DrivePad::value).doc("the axis value held while pressed");
  t.field("button", &DrivePad::button).doc("a held button instead of an axis (\"Handbrake\")");
  t.field("showOnDesktop", &DrivePad::showOnDesktop).doc("show the pad on a desktop too");
  t.property("Pressed", &DrivePad::Pressed).doc("whether a touch or the mouse holds the pad now");
}

void DrivePad::on_start() {
  if (!services().input().touch_screen() && !showOnDesktop) object().set_active(false);
}

void DrivePad::on_frame() {
  Input& input = services().input();
  // Taken anew each frame, so the test follows a changed screen size; with no rectangle the pad
  // counts as not pressed.
  const auto area = drive::screen_rect(object(), input.screen_width(), input.screen_height());
  pressed_ = false;
  if (area) {
    // One live touch inside is enough, and a touch that has ended or been cancelled no longer
    // counts, even in the frame that reports it.
    for (const Touch& t : input.touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && area->contains(t.position))
        pressed_ = true;
    if (input.mouse_button(0) && area->contains(input.mouse_position())) pressed_ = true;
  }
  // A hold lasts one frame: the pad renews it while pressed, so a pad that
  // is hidden or removed lets go by itself.
  if (!pressed_) return;
  // A button name takes precedence: once it is set, axis and value are ignored.
  if (button.empty()) input.hold_axis(this, axis, value);
  else input.hold_button(this, button);
}

}  // namespace zd
