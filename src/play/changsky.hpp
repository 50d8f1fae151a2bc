#pragma once
// One of a pair of zones that swap the sky and the lights: each applies its
// own, hides itself and shows its partner.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class changsky : public Component {
 public:
  MaterialRef skyMat;
  SceneObject thislight;
  SceneObject otherlight;
  SceneObject thistriger;
  SceneObject othertriger;

  static void describe(TypeBuilder<changsky>& t);

  void on_trigger_stay(SceneObject other) override;
};

}  // namespace zd
