#include "garage/CollisionRelay.hpp"

#include <vector>

namespace zd {

void CollisionRelay::describe(TypeBuilder<CollisionRelay>& t) { t.field("target", &CollisionRelay::target); }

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
