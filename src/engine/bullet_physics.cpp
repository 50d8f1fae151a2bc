// Following the world, simulating dynamic bodies, and turning what touches
// into trigger and collision events.
#include "engine/bullet_physics.hpp"

#include <algorithm>
#include <tuple>

#include "engine/bullet_simulation.hpp"
#include "engine/bullet_vehicle.hpp"

namespace zd {

using bullet::Entry;
using bullet::EntrySpec;
using bullet::from_bt;
using bullet::object_key;
using bullet::to_bt;

namespace {

// Solids count as touching within this distance: a car standing on the road
// touches it, one a millimetre above does not.
constexpr float kTouchDistance = 1e-3f;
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
    if (l.owner == 0 && (r->body || r->mover)) {
      l.owner = object_key(cur);
      l.owner_body = r->body ? &*r->body : nullptr;
      l.owner_has_mover = r->mover.has_value();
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
    s.dims = bullet::mover_dims(*r.mover, l.scale);
    s.offset = scaled(r.mover->center, l.scale);
    return s;
  }
  s.dims = bullet::collider_dims(*r.collider, l.scale);
  s.offset = scaled(r.collider->center, l.scale);
  s.trigger = r.collider->trigger;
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

struct TouchTest final : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  TouchTest() { m_closestDistanceThreshold = kTouchDistance; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= kTouchDistance) touching = true;
    return 0;
  }
};

}  // namespace

struct BulletPhysics::Event {
  enum class Type { Exit, Enter, Stay, Begin };
  Type type;
  PairKey key;
  Contact contact;

  bool is_trigger() const { return type != Type::Begin; }
  SceneObject volume() const { return contact.first_is_volume ? contact.first : contact.second; }
  SceneObject other() const { return contact.first_is_volume ? contact.second : contact.first; }
  // Events of a step go out exits first, so that leaving one zone and
  // entering the next in the same step ends inside the next; within a kind,
  // by the scene order of the volume (or the first object), then the other.
  auto order() const {
    const bool v_first = !is_trigger() || contact.first_is_volume;
    return std::tuple(type, v_first ? contact.first_rank : contact.second_rank,
                      v_first ? contact.second_rank : contact.first_rank);
  }
};

BulletPhysics::BulletPhysics(World& world)
    : world_(world),
      sim_(std::make_unique<bullet::Simulation>()),
      vehicles_(std::make_unique<bullet::Vehicles>(sim_->world)) {}

BulletPhysics::~BulletPhysics() { reset(); }

void BulletPhysics::reset() {
  vehicles_->clear();
  for (auto& [key, e] : entries_) sim_->world.removeCollisionObject(e->body.get());
  entries_.clear();
  contacts_.clear();
  dynamic_count_ = 0;
}

void BulletPhysics::remove(Entry& e) {
  vehicles_->forget_body(e.body.get());
  sim_->world.removeCollisionObject(e.body.get());
  if (e.spec.dynamic) --dynamic_count_;
}

// --- following the world ---------------------------------------------------

void BulletPhysics::sync() {
  const uint64_t epoch = ++epoch_;
  uint32_t rank = 0;
  world_.for_each_physical([&](SceneObject o) {
    ++rank;
    const ObjectRecord* r = world_.record(o);
    if (!r->active_in_hierarchy || (!r->collider && !r->mover)) return;
    if (r->collider) follow(o, Kind::Collider, rank, epoch);
    if (r->mover) follow(o, Kind::Mover, rank, epoch);
  });
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second->seen == epoch) {
      ++it;
      continue;
    }
    remove(*it->second);
    it = entries_.erase(it);
  }
}

void BulletPhysics::follow(const SceneObject& o, Kind kind, uint32_t rank, uint64_t epoch) {
  const ObjectRecord& r = *world_.record(o);
  const Lineage lineage = lineage_of(world_, o);
  const EntrySpec spec = spec_for(o, r, kind, lineage);
  auto& slot = entries_[{object_key(o), kind}];
  if (slot && !(slot->spec == spec)) {
    remove(*slot);
    slot.reset();
  }
  const Vec3 position = o.position();
  const Quat rotation = o.rotation();
  if (!slot) {
    slot = build(o, kind, spec);
  } else if (!(position == slot->written_position) || !same(rotation, slot->written_rotation)) {
    // Moved by code since the backend last placed it. A dynamic body is
    // otherwise where the simulation left it, and is teleported here.
    const btTransform t = placement(position, rotation, kind, spec.offset);
    slot->body->setWorldTransform(t);
    slot->body->setInterpolationWorldTransform(t);
    slot->written_position = position;
    slot->written_rotation = rotation;
    sim_->world.updateSingleAabb(slot->body.get());
  }
  slot->layer = r.layer;
  slot->rank = rank;
  slot->doomed = lineage.doomed;
  slot->seen = epoch;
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
  constexpr int group = btBroadphaseProxy::DefaultFilter;
  constexpr int mask = btBroadphaseProxy::AllFilter;
  if (spec.dynamic) {
    btVector3 inertia(0, 0, 0);
    e->shape->calculateLocalInertia(spec.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(spec.mass, nullptr, e->shape.get(), inertia);
    info.m_startWorldTransform = t;
    auto body = std::make_unique<btRigidBody>(info);
    if (spec.trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    body->setUserPointer(e.get());
    body->setActivationState(DISABLE_DEACTIVATION);
    sim_->world.addRigidBody(body.get(), group, mask);
    e->body = std::move(body);
    ++dynamic_count_;
  } else {
    auto body = std::make_unique<btCollisionObject>();
    body->setCollisionShape(e->shape.get());
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    int flags = spec.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (spec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    body->setUserPointer(e.get());
    // Sleeping objects are skipped by the narrow phase; a trigger must
    // notice a car that stands still in it.
    body->setActivationState(DISABLE_DEACTIVATION);
    sim_->world.addCollisionObject(body.get(), group, mask);
    e->body = std::move(body);
  }
  return e;
}

void BulletPhysics::write_back_dynamic() {
  for (auto& [key, e] : entries_) {
    if (!e->spec.dynamic) continue;
    const btTransform& t = e->body->getWorldTransform();
    const Quat rotation = from_bt(t.getRotation());
    e->object.set_rotation(rotation);
    e->object.set_position(from_bt(t.getOrigin()) - rotation * e->spec.offset);
    // What the object reads back, so the next sync sees no move by code.
    e->written_position = e->object.position();
    e->written_rotation = e->object.rotation();
    sim_->world.updateSingleAabb(e->body.get());
  }
}

// --- the step ----------------------------------------------------------------

void BulletPhysics::step(float dt) {
  sync();
  if (dynamic_count_ > 0) {
    vehicles_->before_step(dt, [this](const SceneObject& o) { return chassis_entry(o); });
    sim_->world.stepSimulation(dt, 0);
    write_back_dynamic();
    // Children of bodies that fell have moved with them.
    sync();
  }
  // Every bound is current: sync placed what moved, and the bodies that
  // fell were placed above.
  sim_->world.computeOverlappingPairs();
  deliver(find_contacts());
}

std::map<BulletPhysics::PairKey, BulletPhysics::Contact> BulletPhysics::find_contacts() {
  std::map<PairKey, Contact> now;
  btBroadphasePairArray& pairs = sim_->world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const Entry* ea = bullet::entry_of(a);
    const Entry* eb = bullet::entry_of(b);
    if (!ea || !eb) continue;
    TouchTest touch;
    sim_->world.contactPairTest(a, b, touch);
    if (!touch.touching) continue;
    if (eb->rank < ea->rank) std::swap(ea, eb);
    Contact& c = now[{object_key(ea->object), object_key(eb->object)}];
    c.first = ea->object;
    c.second = eb->object;
    c.first_rank = ea->rank;
    c.second_rank = eb->rank;
    if (ea->spec.trigger || eb->spec.trigger) {
      if (!c.trigger) c.first_is_volume = ea->spec.trigger;
      c.trigger = true;
    } else {
      c.solid = true;
    }
  }
  return now;
}

bool BulletPhysics::doomed(const SceneObject& o) const {
  for (SceneObject cur = o; cur; cur = cur.parent())
    if (world_.record(cur)->pending_removal) return true;
  return false;
}

bool BulletPhysics::live(const SceneObject& o) const {
  return o.valid() && o.active_in_hierarchy() && !doomed(o);
}

void BulletPhysics::deliver(std::map<PairKey, Contact> now) {
  // An object marked for removal stays out of the events until it is gone;
  // its overlaps then end with an exit that only the other object hears.
  std::map<PairKey, Contact> next;
  std::vector<Event> events;
  for (const auto& [key, was] : contacts_) {
    if (doomed(was.first) || doomed(was.second)) {
      next[key] = was;
      continue;
    }
    const auto it = now.find(key);
    if (was.trigger && (it == now.end() || !it->second.trigger)) events.push_back({Event::Type::Exit, key, was});
  }
  for (const auto& [key, c] : now) {
    if (doomed(c.first) || doomed(c.second)) continue;
    const auto it = contacts_.find(key);
    const Contact* was = it == contacts_.end() ? nullptr : &it->second;
    if (c.trigger) {
      if (!was || !was->trigger) events.push_back({Event::Type::Enter, key, c});
      events.push_back({Event::Type::Stay, key, c});
    }
    if (c.solid && (!was || !was->solid)) events.push_back({Event::Type::Begin, key, c});
    next[key] = c;
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.order() < b.order(); });
  contacts_ = std::move(next);

  // Handlers may switch objects off or remove them as the events go out;
  // what they switch off hears nothing more in this step.
  auto forget = [this](const PairKey& key, bool Contact::*flag) {
    const auto it = contacts_.find(key);
    if (it == contacts_.end()) return;
    it->second.*flag = false;
    if (!it->second.trigger && !it->second.solid) contacts_.erase(it);
  };
  for (const Event& e : events) {
    const SceneObject volume = e.volume();
    const SceneObject other = e.other();
    switch (e.type) {
      case Event::Type::Exit:
        if (doomed(volume) || doomed(other)) {
          Contact& kept = contacts_[e.key];
          const bool solid = kept.solid;
          kept = e.contact;
          kept.solid = solid;
        } else {
          world_.deliver_trigger(volume, other, World::TriggerPhase::Exit);
        }
        break;
      case Event::Type::Enter:
        if (!live(volume) || !live(other)) forget(e.key, &Contact::trigger);
        else world_.deliver_trigger(volume, other, World::TriggerPhase::Enter);
        break;
      case Event::Type::Stay: {
        const auto it = contacts_.find(e.key);
        if (it != contacts_.end() && it->second.trigger && live(volume) && live(other))
          world_.deliver_trigger(volume, other, World::TriggerPhase::Stay);
        break;
      }
      case Event::Type::Begin:
        if (!live(e.contact.first) || !live(e.contact.second)) forget(e.key, &Contact::solid);
        else world_.deliver_collision(e.contact.first, e.contact.second);
        break;
    }
  }
}

bullet::Entry* BulletPhysics::mover_entry(const SceneObject& o) {
  const auto it = entries_.find({object_key(o), Kind::Mover});
  return it == entries_.end() ? nullptr : it->second.get();
}

bullet::Entry* BulletPhysics::chassis_entry(const SceneObject& o) {
  const auto it = entries_.find({object_key(o), Kind::Collider});
  return it == entries_.end() ? nullptr : it->second.get();
}

bool BulletPhysics::is_grounded(const SceneObject& o) const {
  const auto it = entries_.find({object_key(o), Kind::Mover});
  return it != entries_.end() && it->second->grounded;
}

}  // namespace zd
