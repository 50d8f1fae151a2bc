#pragma once
// Hides an object in the first moments of the scene.
#include "platform/registry.hpp"

namespace zd {

class falseinstart : public Component {
 public:
  SceneObject forfalse;

  static void describe(TypeBuilder<falseinstart>& t);

  void on_start() override;

 private:
  void falseobjects();
};

}  // namespace zd
