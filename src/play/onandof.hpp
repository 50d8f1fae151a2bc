#pragma once
// Hides scene objects at start according to the "car1" and "seaport" keys.
#include "platform/registry.hpp"

namespace zd {

class onandof : public Component {
 public:
  SceneObject carone;
  SceneObject seaportof;
  SceneObject seador;

  static void describe(TypeBuilder<onandof>& t);

  void on_start() override;
};

}  // namespace zd
