#pragma once
// The two driving packs of ten levels, one marker per level. It looks at the
// level keys again every three seconds while the screen is shown, so a level
// reached meanwhile appears without leaving the screen.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class levelsmanager : public Component {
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
  SceneObject mb1;
  SceneObject mb2;
  SceneObject mb3;
  SceneObject mb4;
  SceneObject mb5;
  SceneObject mb6;
  SceneObject mb7;
  SceneObject mb8;
  SceneObject mb9;
  SceneObject mb10;

  static void describe(TypeBuilder<levelsmanager>& t);

  void on_start() override;
  void ChekLevel();
};

}  // namespace zd
