#pragma once
// A coin on the route: the player touching it earns 100 coins into the stored
// balance at once, a pick-up notice appears and the coin disappears.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class coin : public Component {
 public:
  Template coinnot;

  static void describe(TypeBuilder<coin>& t);

  void on_trigger_stay(SceneObject other) override;

};

}  // namespace zd
