#pragma once
// The start zone: the player's car inside it shows the first checkpoint and
// starts the level timer.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class checpointstart : public Component {
 public:
  SceneObject checpointA;
  SceneObject startA;
  SceneObject timer;
  SceneObject flash;

  static void describe(TypeBuilder<checpointstart>& t);

  void on_trigger_stay(SceneObject other) override;
};

}  // namespace zd
