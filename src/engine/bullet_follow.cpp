// Following the world: a collision object for every collider and mover of
// an active object, built when it appears, placed again when its object
// moves, built anew when its shape or role changes, gone with its object.
#include <algorithm>

#include "engine/bullet_physics.hpp"
#include "engine/bullet_simulation.hpp"
#include "engine/bullet_vehicle.hpp"

namespace zd {

using bullet::Entry;
using bullet::EntrySpec;
using bullet::object_key;
using bullet::to_bt;

namespace {

// A body weighs at least this much; Bullet takes mass 0 for "never moves".
constexpr float kMinMass = 1e-3f;

// What the objects above an object (and the object itself) add to it.
struct Lineage {
  Vec3 scale{1, 1, 1};
  uint64_t owner = 0;
  const Body* owner_body = nullptr;
  bool owner_has_mover = false;
  bool doomed = false;
};

Lineage lineage_of(const World& world, const SceneObject& o) {
  Lineage l;
  for (SceneObject cur = o; cur; cur = cur.parent()) {
    const ObjectRecord* r = world.record(cur);
    l.scale = {l.scale.x * r->scale.x, l.scale.y * r->scale.y, l.scale.z * r->scale.z};
    if (r->pending_removal) l.doomed = true;
    if (l.owner == 0 && (r->parts.has<Body>() || r->parts.has<MoverPart>())) {
      l.owner = object_key(cur);
      l.owner_body = r->parts.get<Body>();
      l.owner_has_mover = r->parts.has<MoverPart>();
    }
  }
  return l;
}

Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

EntrySpec spec_for(const SceneObject& o, const ObjectRecord& r, bullet::Kind kind, const Lineage& l) {
  EntrySpec s;
  s.owner = l.owner;
  s.moving = l.owner != 0;
  if (kind == bullet::Kind::Mover) {
    const MoverPart& mover = *r.parts.get<MoverPart>();
    s.dims = bullet::mover_dims(mover, l.scale);
    s.offset = scaled(mover.center, l.scale);
    return s;
  }
  const Collider& collider = *r.parts.get<Collider>();
  s.dims = bullet::collider_dims(collider, l.scale);
  s.offset = scaled(collider.center, l.scale);
  s.trigger = collider.trigger;
  s.dynamic = l.owner == object_key(o) && l.owner_body && !l.owner_body->kinematic && !l.owner_has_mover;
  if (s.dynamic) s.mass = std::max(l.owner_body->mass, kMinMass);
  return s;
}

btTransform placement(Vec3 position, Quat rotation, bullet::Kind kind, Vec3 offset) {
  const Quat q = rotation.normalized();
  btTransform t;
  t.setOrigin(to_bt(position + q * offset));
  // A character's capsule stands upright whatever way the character faces.
  t.setRotation(kind == bullet::Kind::Mover ? btQuaternion::getIdentity() : to_bt(q));
  return t;
}

bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void BulletPhysics::sync() {
  if (!listed_ || world_.physical_version() != listed_version_) {
    relist();
  } else if (world_.change_count() == synced_changes_) {
    return;
  }
  for (uint32_t index : physical_) {
    const ObjectRecord* r = world_.record_at(index);
    Slot& slot = slots_[index];
    if (r && r->changed != slot.stamp) follow(index, slot, *r);
  }
  synced_changes_ = world_.change_count();
}

// Objects with colliders or movers came or went: their scene order is taken
// again, each of them is followed afresh, and entries of objects that left
// go.
void BulletPhysics::relist() {
  listed_version_ = world_.physical_version();
  listed_ = true;
  physical_.clear();
  world_.for_each_physical([&](SceneObject o) { physical_.push_back(o.index()); });
  uint32_t top = 0;
  for (uint32_t index : physical_) top = std::max(top, index + 1);
  if (slots_.size() < top) slots_.resize(top);
  uint32_t rank = 0;
  for (uint32_t index : physical_) {
    Slot& slot = slots_[index];
    slot.rank = ++rank;
    slot.listed = listed_version_;
    // Followed below, whatever its stamp: its rank may have changed.
    slot.stamp = ~world_.record_at(index)->changed;
  }
  for (Slot& slot : slots_)
    if (slot.listed != listed_version_)
      for (auto& e : slot.entries) remove(e);
}

void BulletPhysics::follow(uint32_t index, Slot& slot, const ObjectRecord& r) {
  slot.stamp = r.changed;
  const SceneObject o = world_.handle(index);
  bool have_lineage = false;
  Lineage lineage;
  for (Kind kind : {Kind::Collider, Kind::Mover}) {
    auto& e = slot.entries[static_cast<int>(kind)];
    // The slot may hold an earlier object's entry.
    if (e && e->object != o) remove(e);
    const bool wanted = r.active_in_hierarchy && (kind == Kind::Collider ? r.parts.has<Collider>() : r.parts.has<MoverPart>());
    if (!wanted) {
      remove(e);
      continue;
    }
    if (!have_lineage) {
      lineage = lineage_of(world_, o);
      have_lineage = true;
    }
    const EntrySpec spec = spec_for(o, r, kind, lineage);
    if (e && !(e->spec == spec)) remove(e);
    if (!e) {
      e = build(o, kind, spec);
    } else {
      const Vec3 position = o.position();
      const Quat rotation = o.rotation();
      // Moved by code since the backend last placed it. A dynamic body is
      // otherwise where the simulation left it, and is teleported here.
      if (!(position == e->written_position) || !same(rotation, e->written_rotation)) place(*e, position, rotation);
    }
    e->layer = r.layer;
    e->rank = slot.rank;
    e->doomed = lineage.doomed;
  }
}

void BulletPhysics::place(Entry& e, Vec3 position, Quat rotation) {
  const btTransform t = placement(position, rotation, e.kind, e.spec.offset);
  e.body->setWorldTransform(t);
  e.body->setInterpolationWorldTransform(t);
  e.written_position = position;
  e.written_rotation = rotation;
  sim_->world.updateSingleAabb(e.body.get());
  wake(e);
}

// Bullet skips the contacts of a pair when nothing of it is awake; an object
// that moved is awake for the next step, so its pairs are looked at again.
void BulletPhysics::wake(Entry& e) {
  if (e.spec.dynamic) {
    // Put somewhere else by code: it must fall, roll and touch from there.
    e.body->activate(true);
    return;
  }
  if (e.body->getActivationState() != ACTIVE_TAG) {
    e.body->setActivationState(ACTIVE_TAG);
    woken_.push_back({e.object.index(), e.kind});
  }
}

void BulletPhysics::settle_woken() {
  for (const EntryRef& ref : woken_) {
    Entry* e = slots_[ref.index].entries[static_cast<int>(ref.kind)].get();
    if (e && !e->spec.dynamic) e->body->setActivationState(ISLAND_SLEEPING);
  }
  woken_.clear();
}

std::unique_ptr<Entry> BulletPhysics::build(const SceneObject& o, Kind kind, const EntrySpec& spec) {
  auto e = std::make_unique<Entry>();
  e->object = o;
  e->kind = kind;
  e->spec = spec;
  e->shape = bullet::make_shape(spec.dims);
  e->written_position = o.position();
  e->written_rotation = o.rotation();
  const btTransform t = placement(e->written_position, e->written_rotation, kind, spec.offset);
  const int trigger = spec.trigger ? bullet::kTriggerGroup : 0;
  if (spec.dynamic) {
    btVector3 inertia(0, 0, 0);
    e->shape->calculateLocalInertia(spec.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(spec.mass, nullptr, e->shape.get(), inertia);
    info.m_startWorldTransform = t;
    auto body = std::make_unique<btRigidBody>(info);
    if (spec.trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    body->setUserPointer(e.get());
    // A body at rest may sleep: Bullet then skips its pairs, and the
    // contacts they last found (the road under it, a zone it stands in)
    // stand, so it still hears "stay" every step without being looked at.
    sim_->world.addRigidBody(body.get(), bullet::kDynamicGroup | trigger, bullet::kMovingMask);
    e->body = std::move(body);
    dynamic_.push_back(e.get());
  } else {
    auto body = std::make_unique<btCollisionObject>();
    body->setCollisionShape(e->shape.get());
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    int flags = spec.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (spec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    body->setUserPointer(e.get());
    // Asleep from the start; woken below for its first step.
    body->setActivationState(ISLAND_SLEEPING);
    if (spec.moving)
      sim_->world.addCollisionObject(body.get(), bullet::kKinematicGroup | trigger, bullet::kMovingMask);
    else
      sim_->world.addCollisionObject(body.get(), bullet::kStaticGroup | trigger, bullet::kStaticMask);
    e->body = std::move(body);
    wake(*e);
  }
  ++entry_count_;
  return e;
}

void BulletPhysics::remove(std::unique_ptr<Entry>& e) {
  if (!e) return;
  vehicles_->forget_body(e->body.get());
  sim_->world.removeCollisionObject(e->body.get());
  if (e->spec.dynamic) std::erase(dynamic_, e.get());
  --entry_count_;
  e.reset();
}

Entry* BulletPhysics::entry(const SceneObject& o, Kind kind) const {
  if (o.index() >= slots_.size()) return nullptr;
  Entry* e = slots_[o.index()].entries[static_cast<int>(kind)].get();
  return e && e->object == o ? e : nullptr;
}

}  // namespace zd
