#pragma once
// Resets the "nos" item flag whenever its scene starts.
#include "platform/registry.hpp"

namespace zd {

class ItemsInScen : public Component {
 public:
  SceneObject nos1;
  SceneObject nos2;

  static void describe(TypeBuilder<ItemsInScen>& t);

  void on_start() override;
};

}  // namespace zd
