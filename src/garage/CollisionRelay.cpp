#include "garage/CollisionRelay.hpp"
#include "platform/type_builder.hpp"

#include <vector>

namespace zd {

void CollisionRelay::describe(TypeBuilder<CollisionRelay>& t) {
  t.summary("Hands the collisions of its object to the components of another object, found by name among the active objects (the shared car templates cannot name a level's own objects).");
  t.field("target", &CollisionRelay::target).doc("name of the object whose components hear the collisions");
}

void CollisionRelay::on_collision_begin(SceneObject other) {
  const SceneObject receiver = services().scenes().find_named(target);
  if (!receiver || receiver == object()) return;
  // A copy: a receiver's handler may add or remove components.
  const std::vector<Component*> components = receiver.components();
  for (Component* c : components) {
    // Relays on the receiver would hand the collision on again.
    if (dynamic_cast<CollisionRelay*>(c)) continue;
    if (receiver && c->is_active_and_enabled()) c->on_collision_begin(other);
  }
}

}  // namespace zd
