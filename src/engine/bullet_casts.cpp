// Line and ray casts, and the ray through a point of the screen.
#include <algorithm>
#include <cmath>

#include "engine/bullet_physics.hpp"
#include "engine/bullet_simulation.hpp"

namespace zd {

using bullet::Entry;
using bullet::from_bt;
using bullet::to_bt;

namespace {

// Every collision object whose bounds the ray crosses. Where the ray meets
// the solid itself is worked out exactly from its shape: Bullet's own ray
// test rounds box edges by the box's margin (1.6 cm at a corner) and misses
// a box when the ray starts within that margin of it.
struct Candidates final : btBroadphaseRayCallback {
  Candidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& found)
      : found(found) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
    found.clear();
  }
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& found;
};

}  // namespace

// Every hit of the ray, in no particular order, into `cast_hits_`: casts
// come often (a driver looks ahead every step) and reuse the buffers.
void BulletPhysics::cast(Vec3 from, Vec3 direction, float length, LayerMask mask) {
  sync();
  cast_hits_.clear();
  const float dir_length = direction.length();
  if (entry_count_ == 0 || !(dir_length > 1e-6f) || !(length > 0)) return;
  const Vec3 dir = direction / dir_length;
  // A ray without limit ends past the farthest collider: the broad phase
  // wants both ends.
  btVector3 lo, hi;
  sim_->broadphase.getBroadphaseAabb(lo, hi);
  float reach = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 c{(corner & 1 ? hi : lo).x(), (corner & 2 ? hi : lo).y(), (corner & 4 ? hi : lo).z()};
    reach = std::max(reach, distance(from, c));
  }
  length = std::min(length, reach + 1);

  Candidates candidates(to_bt(from), to_bt(from + dir * length), cast_candidates_);
  sim_->broadphase.rayTest(to_bt(from), to_bt(from + dir * length), candidates);
  for (const btCollisionObject* body : cast_candidates_) {
    const Entry* e = bullet::entry_of(body);
    if (!e || e->spec.trigger || !mask.contains(e->layer) || bullet::contains(*e, from)) continue;
    const btTransform& t = body->getWorldTransform();
    const Vec3 local_from = from_bt(t.invXform(to_bt(from)));
    const Vec3 local_dir = from_bt(t.getBasis().transpose() * to_bt(dir));
    const auto entry = bullet::ray_entry(e->spec.dims, local_from, local_dir);
    if (!entry || entry->distance > length) continue;
    const Vec3 normal = from_bt(t.getBasis() * to_bt(entry->normal)).normalized();
    cast_hits_.push_back({{e->object, from + dir * entry->distance, normal, entry->distance}, e->rank});
  }
}

std::optional<PhysicsHit> BulletPhysics::nearest_hit() const {
  const auto it = std::min_element(cast_hits_.begin(), cast_hits_.end(), nearer);
  if (it == cast_hits_.end()) return std::nullopt;
  return it->hit;
}

std::optional<PhysicsHit> BulletPhysics::linecast(Vec3 from, Vec3 to, LayerMask mask) {
  const Vec3 d = to - from;
  cast(from, d, d.length(), mask);
  return nearest_hit();
}

std::optional<PhysicsHit> BulletPhysics::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask) {
  cast(origin, direction, max_distance, mask);
  return nearest_hit();
}

std::vector<PhysicsHit> BulletPhysics::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                   LayerMask mask) {
  cast(origin, direction, max_distance, mask);
  std::sort(cast_hits_.begin(), cast_hits_.end(), nearer);
  std::vector<PhysicsHit> hits;
  hits.reserve(cast_hits_.size());
  for (const CastHit& f : cast_hits_) {
    // An object with both a collider and a mover is one thing to the caster.
    const bool seen = std::any_of(hits.begin(), hits.end(), [&](const PhysicsHit& h) { return h.object == f.hit.object; });
    if (!seen) hits.push_back(f.hit);
  }
  return hits;
}

std::optional<Ray> BulletPhysics::screen_point_to_ray(Vec2 point, Vec2 screen) {
  if (!(screen.x > 0) || !(screen.y > 0)) return std::nullopt;
  // The main camera: the first active one marked main, else the first active.
  SceneObject camera, first;
  world_.for_each_object([&](SceneObject o) {
    const CameraPart* c = o.part<CameraPart>();
    if (!c || !o.active_in_hierarchy()) return;
    if (!first) first = o;
    if (!camera && c->main) camera = o;
  });
  if (!camera) camera = first;
  if (!camera) return std::nullopt;
  const float half_height = std::tan(camera.part<CameraPart>()->fov * kDegToRad / 2);
  const float half_width = half_height * screen.x / screen.y;
  const Vec3 local{(2 * point.x / screen.x - 1) * half_width, (2 * point.y / screen.y - 1) * half_height, 1};
  return Ray{camera.position(), (camera.rotation().normalized() * local).normalized()};
}

}  // namespace zd
