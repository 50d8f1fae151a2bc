#pragma once
// Stops and restarts the game clock for scene bindings (buttons, animation
// events); no component calls these.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class timone : public Component {
 public:
  static void describe(TypeBuilder<timone>& t);

  void timeone();
  void timezero();
};

}  // namespace zd
