#pragma once
// The garage door: opens when the player drives into its zone, closes when
// anything leaves it.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class dorgarage : public Component {
 public:
  SceneObject dorclose;
  SceneObject dorOPEN;

  static void describe(TypeBuilder<dorgarage>& t);

  void on_trigger_enter(SceneObject other) override;
  void on_trigger_exit(SceneObject other) override;
};

}  // namespace zd
