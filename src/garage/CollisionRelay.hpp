#pragma once
// Hands the collisions of its object to the components of another object,
// found by name among the active objects of the scene. The player's cars are
// templates shared by the garage and every level, and a template cannot
// refer to one level's screens; so a level's damage and lives counters stand
// on a level object of that name and hear the car's collisions through this.
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class CollisionRelay : public Component {
 public:
  std::string target = "player-rig";

  static void describe(TypeBuilder<CollisionRelay>& t);

  void on_collision_begin(SceneObject other) override;
};

}  // namespace zd
