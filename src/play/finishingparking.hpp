#pragma once
// The finish bay of a parking level: like the driving finish, but it stores no
// "Off" key, leaves the level's objects alone and slows time to 0.1.
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"
#include "state/GameController.hpp"

namespace zd {

class finishingparking : public Component {
 public:
  std::string NexLevelName;
  SceneObject finish;
  SceneObject asli;
  SceneObject timer;
  CompRef<GameController> ManagerScre;
  int32_t scoreValue = 0;

  static void describe(TypeBuilder<finishingparking>& t);

  void on_start() override;
  void on_trigger_stay(SceneObject other) override;

 private:
  // A missing level total is reported once, not on every physics step.
  bool reported = false;
};

}  // namespace zd
