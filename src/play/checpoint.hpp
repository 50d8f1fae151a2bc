#pragma once
// One checkpoint of the route: reached, it hides itself and shows the next.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class checpoint : public Component {
 public:
  SceneObject a;
  SceneObject b;
  SceneObject flash;

  static void describe(TypeBuilder<checpoint>& t);

  void on_trigger_stay(SceneObject other) override;
};

}  // namespace zd
