#pragma once
// What a level tells the cars that drive in it. A car prefab is shared by
// every level and cannot name a level's objects, so the car looks for this
// component in the running scene: with a count-down set, the car stays
// held until the count-down gives its start signal; while any of the end
// screens is up (crash, game over, finish) the car is never put back on
// the road by itself. A scene without one lets the car drive at once.
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"
#include "play/timer.hpp"

namespace zd {

class DriveRules : public Component {
 public:
  CompRef<timer> countdown;
  std::vector<SceneObject> screens;

  static void describe(TypeBuilder<DriveRules>& t);

  // The start signal shows once the count-down is below one second left.
  bool Started() const;
  bool ScreenUp() const;
};

}  // namespace zd
