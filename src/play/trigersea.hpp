#pragma once
// The sea zone: anything leaving it stores 0 under "scenchang", so the next
// level start plays its intro camera.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class trigersea : public Component {
 public:
  static void describe(TypeBuilder<trigersea>& t);

  void on_trigger_exit(SceneObject other) override;
};

}  // namespace zd
