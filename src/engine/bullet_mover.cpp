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

btTransform at(Vec3 p) { return btTransform(btQuaternion::getIdentity(), to_bt(p)); }

// One move in the making: the capsule's centre and what it met so far.
class Move {
 public:
  Move(btCollisionWorld& world, const Entry& self, btConvexShape& shape, float min_walkable_y, Vec3 start)
      : center(start), world_(world), self_(self), shape_(shape), min_walkable_y_(min_walkable_y) {}

  // Something moved into the capsule since the last move: step out first.
  void step_out() {
    btCollisionObject probe;
    probe.setCollisionShape(&shape_);
    for (int i = 0; i < 4; ++i) {
      probe.setWorldTransform(at(center));
      Overlap overlap(&self_, &probe);
      world_.contactTest(&probe, overlap);
      if (overlap.deepest <= kBackoff / 2) break;
      center += overlap.push * (overlap.deepest + kBackoff);
    }
  }

  // Moves along `rest`, sliding along what it meets. Coming down onto
  // ground it can stand on, the capsule stays there rather than slide down.
  void pass(Vec3 rest, bool falling) {
    for (int i = 0; i < kMaxSlides; ++i) {
      const float length = rest.length();
      if (length < kMinMove) return;
      const Vec3 dir = rest / length;
      const float reach = length + kLookahead;
      Sweep sweep(&self_, to_bt(center), to_bt(center + dir * reach));
      world_.convexSweepTest(&shape_, at(center), at(center + dir * reach), sweep);
      if (!sweep.hasHit()) {
        center += rest;
        travelled_ += length;
        return;
      }
      const Vec3 n = from_bt(sweep.m_hitNormalWorld).normalized();
      const float contact = std::min(sweep.m_closestHitFraction * reach, length);
      const float back = std::min(contact, kBackoff / std::max(-dot(dir, n), kGraze));
      const float advance = contact < length ? contact - back : length;
      center += dir * advance;
      travelled_ += advance;
      if (n.y > kFlagSlope) flags.below = true;
      else if (n.y < -kFlagSlope) flags.above = true;
      else flags.sides = true;
      hits.push_back({bullet::entry_of(sweep.m_hitCollisionObject)->object, from_bt(sweep.m_hitPointWorld), n,
                      travelled_});
      if (falling && n.y >= min_walkable_y_) return;
      rest = slide(dir * (length - contact), n);
    }
  }

  // The surface's part of what is left of a move after a hit. A slope too
  // steep to walk is met like a wall, so walking into it never climbs.
  Vec3 slide(Vec3 rest, Vec3 n) const {
    Vec3 along = rest - n * dot(rest, n);
    if (n.y >= min_walkable_y_ || along.y <= std::max(rest.y, 0.0f)) return along;
    const Vec3 wall = Vec3{n.x, 0, n.z}.normalized();
    return rest - wall * dot(rest, wall);
  }

  Vec3 center;
  CollisionFlags flags;
  std::vector<PhysicsHit> hits;

 private:
  btCollisionWorld& world_;
  const Entry& self_;
  btConvexShape& shape_;
  float min_walkable_y_;
  float travelled_ = 0;
};

}  // namespace

CollisionFlags BulletPhysics::move(const SceneObject& object, Vec3 displacement,
                                   const std::function<void(const PhysicsHit&)>& on_hit) {
  sync();
  Entry* self = entry(object, Kind::Mover);
  if (!self) return {};
  const float limit = std::clamp(object.part<MoverPart>()->slope_limit, 0.0f, 90.0f);

  bullet::ShapeDims swept = self->spec.dims;
  swept.radius += kSweepInflate;
  const auto shape = bullet::make_shape(swept);
  Move m(sim_->world, *self, *shape, std::cos(limit * kDegToRad), from_bt(self->transform().getOrigin()));
  m.step_out();
  // Across, then down, as a character walks: the walk follows the ground
  // (up a slope it can climb), and the push down only presses it onto the
  // ground. A move upward rises first.
  const Vec3 across{displacement.x, 0, displacement.z};
  const Vec3 vertical{0, displacement.y, 0};
  if (displacement.y > 0) m.pass(vertical, false);
  m.pass(across, false);
  if (displacement.y <= 0) m.pass(vertical, true);

  object.set_position(m.center - object.rotation().normalized() * self->spec.offset);
  self->body->setWorldTransform(at(m.center));
  self->body->setInterpolationWorldTransform(at(m.center));
  self->written_position = object.position();
  self->written_rotation = object.rotation();
  sim_->world.updateSingleAabb(self->body.get());
  wake(*self);
  self->grounded = m.flags.below;
  // Reported once the move is done: a handler may switch objects off or
  // cast rays, which rebuilds what the move was working with.
  if (on_hit)
    for (const PhysicsHit& h : m.hits) on_hit(h);
  return m.flags;
}

}  // namespace zd
