#pragma once
// The finish line of a driving level: pays the level total into the stored
// balance, opens the next level, shows the finish screen and slows time.
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"
#include "state/GameController.hpp"

namespace zd {

class finishing : public Component {
 public:
  std::string NexLevelName;
  std::string NexLevelNameoff;
  SceneObject finish;
  SceneObject asli;
  SceneObject timer;
  SceneObject thislevel;
  SceneObject thislevelchecpoint;
  CompRef<GameController> ManagerScre;
  int32_t scoreValue = 0;

  static void describe(TypeBuilder<finishing>& t);

  void on_trigger_stay(SceneObject other) override;

 private:
  // A missing level total is reported once, not on every physics step.
  bool reported = false;
};

}  // namespace zd
