#pragma once
// The level's intro camera: after 30 seconds of game time (or at once when the
// intro is to be skipped) it gives way to the start count-down.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class timercamera : public Component {
 public:
  SceneObject cameraanim;
  SceneObject tim;
  SceneObject gizmoz;
  SceneObject gizmozsea;

  static void describe(TypeBuilder<timercamera>& t);

  void on_start() override;

 private:
  void cameratrue();
};

}  // namespace zd
