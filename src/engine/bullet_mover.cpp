// The capsule character mover: a swept capsule that slides along what it
// meets, keeps a skin away from it and does not walk up slopes steeper than
// its limit.
#include <algorithm>
#include <cmath>

#include "engine/bullet_physics.hpp"
#include "engine/bullet_simulation.hpp"

namespace zd {

using bullet::Entry;
using bullet::from_bt;
using bullet::to_bt;

namespace {

// The gap the mover keeps from what it touches.
constexpr float kSkin = 0.01f;
// After a hit the mover steps back along its way until it is this far from
// the surface, so the next sweep starts clear of it. (Stepping back along
// the surface normal instead would ratchet it up steep slopes.)
constexpr float kBackoff = 1e-3f;
// The swept capsule is the skin wider, less the step back, so that it ends
// a skin from the surface.
constexpr float kSweepInflate = kSkin - kBackoff;
// A surface this little beyond the end of a move still counts as touched:
// a character resting on the floor and pressed down a hair is on it.
constexpr float kLookahead = 2 * kBackoff;
// Slides per move: enough for a corner of two walls and a floor.
constexpr int kMaxSlides = 5;
constexpr float kMinMove = 1e-6f;
// A surface the move only grazes or leaves does not stop it.
constexpr float kGraze = 1e-4f;
// Normals with a vertical part beyond this touch below or above.
constexpr float kFlagSlope = 1e-3f;

bool blocks(const Entry* self, const Entry* e) {
  if (!e || e->spec.trigger || e->object == self->object) return false;
  return self->spec.owner == 0 || e->spec.owner != self->spec.owner;
}

struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
  Sweep(const Entry* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(self), dir((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(self, bullet::entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    const btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > -kGraze) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }

  const Entry* self;
  btVector3 dir;
};

// The deepest overlap of a probe capsule with anything solid, and the push
// that ends it.
struct Overlap final : btCollisionWorld::ContactResultCallback {
  Overlap(const Entry* self, const btCollisionObject* probe) : self(self), probe(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(self, bullet::entry_of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from the second object toward the first.
    push = from_bt(a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
    return 0;
  }

  const Entry* self;
  const btCollisionObject* probe;
  float deepest = kBackoff / 2;
  Vec3 push;
};

// What is left of a move after a hit: the part along the surface. A slope
// too steep to walk is met like a wall, so walking into it never climbs.
Vec3 slide(Vec3 rest, Vec3 n, float min_walkable_y) {
  Vec3 along = rest - n * dot(rest, n);
  if (n.y >= min_walkable_y || along.y <= std::max(rest.y, 0.0f)) return along;
  const Vec3 wall = Vec3{n.x, 0, n.z}.normalized();
  return rest - wall * dot(rest, wall);
}

btTransform at(Vec3 p) { return btTransform(btQuaternion::getIdentity(), to_bt(p)); }

}  // namespace

CollisionFlags BulletPhysics::move(const SceneObject& object, Vec3 displacement,
                                   const std::function<void(const PhysicsHit&)>& on_hit) {
  sync();
  Entry* self = mover_entry(object);
  if (!self) return {};
  const MoverPart& part = *object.mover();
  const float min_walkable_y = std::cos(std::clamp(part.slope_limit, 0.0f, 90.0f) * kDegToRad);

  bullet::ShapeDims swept = self->spec.dims;
  swept.radius += kSweepInflate;
  const auto shape = bullet::make_shape(swept);
  Vec3 center = from_bt(self->transform().getOrigin());

  // Something moved into the capsule since the last move: step out first.
  btCollisionObject probe;
  probe.setCollisionShape(shape.get());
  for (int i = 0; i < 4; ++i) {
    probe.setWorldTransform(at(center));
    Overlap overlap(self, &probe);
    sim_->world.contactTest(&probe, overlap);
    if (overlap.deepest <= kBackoff / 2) break;
    center += overlap.push * (overlap.deepest + kBackoff);
  }

  CollisionFlags flags;
  std::vector<PhysicsHit> hits;
  float travelled = 0;
  Vec3 rest = displacement;
  for (int i = 0; i < kMaxSlides; ++i) {
    const float length = rest.length();
    if (length < kMinMove) break;
    const Vec3 dir = rest / length;
    const float reach = length + kLookahead;
    Sweep sweep(self, to_bt(center), to_bt(center + dir * reach));
    sim_->world.convexSweepTest(shape.get(), at(center), at(center + dir * reach), sweep);
    if (!sweep.hasHit()) {
      center += rest;
      travelled += length;
      break;
    }
    const Vec3 n = from_bt(sweep.m_hitNormalWorld).normalized();
    const float contact = std::min(sweep.m_closestHitFraction * reach, length);
    const float back = std::min(contact, kBackoff / std::max(-dot(dir, n), kGraze));
    const float advance = contact < length ? contact - back : length;
    center += dir * advance;
    travelled += advance;
    if (n.y > kFlagSlope) flags.below = true;
    else if (n.y < -kFlagSlope) flags.above = true;
    else flags.sides = true;
    hits.push_back({bullet::entry_of(sweep.m_hitCollisionObject)->object, from_bt(sweep.m_hitPointWorld), n,
                    travelled});
    rest = slide(dir * (length - contact), n, min_walkable_y);
  }

  object.set_position(center - object.rotation().normalized() * self->spec.offset);
  self->body->setWorldTransform(at(center));
  self->body->setInterpolationWorldTransform(at(center));
  self->written_position = object.position();
  self->written_rotation = object.rotation();
  sim_->world.updateSingleAabb(self->body.get());
  self->grounded = flags.below;
  // Reported once the move is done: a handler may switch objects off or
  // cast rays, which rebuilds what the move was working with.
  if (on_hit)
    for (const PhysicsHit& h : hits) on_hit(h);
  return flags;
}

}  // namespace zd
