#pragma once
// Hides scene objects at start according to the "car1" and "seaport" keys.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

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
