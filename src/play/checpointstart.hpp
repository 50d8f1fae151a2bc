#pragma once
// The start zone: the player's car inside it shows the first checkpoint and
// starts the level timer.
#include "platform/registry.hpp"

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
