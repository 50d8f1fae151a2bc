#pragma once
// The one-time notice in front of the parking level list: shown on every
// visit until its button has been pressed once.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class notsone : public Component {
 public:
  PartRef<Button> b2;
  SceneObject canvas;
  SceneObject camera;
  SceneObject levels;

  static void describe(TypeBuilder<notsone>& t);

  void on_start() override;

 private:
  void dismiss();
};

}  // namespace zd
