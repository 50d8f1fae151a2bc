#pragma once
// A lethal zone: the player driving in brings up the crash screen. Time and
// the level timer go on behind it.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class dead : public Component {
 public:
  SceneObject a;
  SceneObject b;
  SceneObject c;
  SceneObject camera;

  static void describe(TypeBuilder<dead>& t);

  void on_trigger_enter(SceneObject other) override;
};

}  // namespace zd
