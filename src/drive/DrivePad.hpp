#pragma once
// An on-screen pedal or steering pad of a level's canvas: while a touch or
// the held left mouse button is on its rectangle it holds its input axis
// at `value` (or holds the button named in `button`), through the same
// input service the keyboard feeds, so both combine. Pads show on touch
// screens; on a desktop they hide themselves unless `showOnDesktop`.
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class DrivePad : public Component {
 public:
  std::string axis = "Vertical";
  float value = 1;
  std::string button;  // set: the pad holds this button instead of an axis
  bool showOnDesktop = false;

  static void describe(TypeBuilder<DrivePad>& t);

  void on_start() override;
  void on_frame() override;

  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

}  // namespace zd
