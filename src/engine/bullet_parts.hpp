#pragma once
// Pieces the Bullet backend's source files share: conversions, the solid
// shapes of colliders and movers, and what a Bullet collision object stands
// for. Only the backend includes this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/bullet_physics.hpp"
#include "platform/object.hpp"
#include "platform/parts.hpp"

namespace zd::bullet {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A solid in world units, the object's scale already applied.
struct ShapeDims {
  ColliderShape kind = ColliderShape::Box;
  Vec3 half_extents;      // box
  float radius = 0;       // sphere, capsule
  float half_height = 0;  // capsule: half the length of the straight part (axis y)
  friend bool operator==(const ShapeDims&, const ShapeDims&) = default;
};

ShapeDims collider_dims(const Collider& c, Vec3 world_scale);
// A mover's capsule; `inflate` widens it (the skin of its sweeps).
ShapeDims mover_dims(const MoverPart& m, Vec3 world_scale, float inflate = 0);
std::unique_ptr<btConvexShape> make_shape(const ShapeDims& d);
// Whether a point in the shape's own frame lies inside it or on its surface.
bool contains(const ShapeDims& d, Vec3 local_point);
// Where a ray from outside first meets the shape, in the shape's own frame
// (`dir` unit): the distance along the ray and the outward normal there.
struct RayEntry {
  float distance;
  Vec3 normal;
};
std::optional<RayEntry> ray_entry(const ShapeDims& d, Vec3 origin, Vec3 dir);

// Everything that makes a collision object what it is; when any of it
// changes the object is built again.
struct EntrySpec {
  ShapeDims dims;
  Vec3 offset;  // shape centre from the object's origin, object frame, scaled
  bool trigger = false;
  bool moving = false;   // a body or mover on it, or a body above it
  bool dynamic = false;  // simulated under gravity
  float mass = 1;
  uint64_t owner = 0;    // the nearest object up the tree that moves it; 0: none
  friend bool operator==(const EntrySpec&, const EntrySpec&) = default;
};

struct Entry {
  SceneObject object;
  Kind kind = Kind::Collider;
  EntrySpec spec;
  int layer = 0;
  uint32_t rank = 0;     // place in scene order at the latest sync
  bool doomed = false;   // marked for removal at the end of the frame
  // The object's transform when the backend last placed the collision
  // object (or, for a dynamic body, moved the object), to tell whether code
  // has moved it since.
  Vec3 written_position;
  Quat written_rotation;
  bool grounded = false;  // movers: the last move ended touching below
  std::unique_ptr<btConvexShape> shape;
  std::unique_ptr<btCollisionObject> body;

  btTransform transform() const { return body->getWorldTransform(); }
};

inline Entry* entry_of(const btCollisionObject* o) {
  return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

inline uint64_t object_key(const SceneObject& o) {
  return (static_cast<uint64_t>(o.index()) << 32) | o.generation();
}

// Whether a world point lies inside the entry's solid (with its surface).
bool contains(const Entry& e, Vec3 world_point);

}  // namespace zd::bullet
