#pragma once
// One driving pack of ten levels with three tier objects each, set once when
// the screen starts. Later tiers win over earlier ones for the same level.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class levelspack1 : public Component {
 public:
  SceneObject m1;
  SceneObject m2;
  SceneObject m3;
  SceneObject m4;
  SceneObject m5;
  SceneObject m6;
  SceneObject m7;
  SceneObject m8;
  SceneObject m9;
  SceneObject m10;
  SceneObject m1l2;
  SceneObject m2l2;
  SceneObject m3l2;
  SceneObject m4l2;
  SceneObject m5l2;
  SceneObject m6l2;
  SceneObject m7l2;
  SceneObject m8l2;
  SceneObject m9l2;
  SceneObject m10l2;
  SceneObject m1l3;
  SceneObject m2l3;
  SceneObject m3l3;
  SceneObject m4l3;
  SceneObject m5l3;
  SceneObject m6l3;
  SceneObject m7l3;
  SceneObject m8l3;
  SceneObject m9l3;
  SceneObject m10l3;

  static void describe(TypeBuilder<levelspack1>& t);

  void on_start() override;
};

}  // namespace zd
