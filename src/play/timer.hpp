#pragma once
// The start count-down: three, two, one, then the start signal and the
// driving interface.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class timer : public Component {
 public:
  SceneObject adadtext;
  SceneObject timer1;
  SceneObject asli;
  SceneObject go;
  SceneObject gotext;
  float timeLeft = 3;
  PartRef<TextLabel> startText;

  static void describe(TypeBuilder<timer>& t);

  void on_frame() override;
};

}  // namespace zd
