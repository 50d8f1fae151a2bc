#pragma once
// The sea zone: anything leaving it stores 0 under "scenchang", so the next
// level start plays its intro camera.
#include "platform/registry.hpp"

namespace zd {

class trigersea : public Component {
 public:
  static void describe(TypeBuilder<trigersea>& t);

  void on_trigger_exit(SceneObject other) override;
};

}  // namespace zd
