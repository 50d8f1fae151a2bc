#pragma once
// Inside "park-levels": switches on the parking level chosen in a menu and
// off the nine others. It acts at creation, so the chosen level's components
// are the ones that start with the scene.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class levelsparkingscen : public Component {
 public:
  SceneObject l1;
  SceneObject l2;
  SceneObject l3;
  SceneObject l4;
  SceneObject l5;
  SceneObject l6;
  SceneObject l7;
  SceneObject l8;
  SceneObject l9;
  SceneObject l10;

  static void describe(TypeBuilder<levelsparkingscen>& t);

  void on_create() override;
};

}  // namespace zd
