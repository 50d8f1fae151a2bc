// The physics step: follow the world, simulate, write dynamic bodies back,
// turn what the step found touching into events.
#include "engine/bullet_physics.hpp"

#include "engine/bullet_simulation.hpp"
#include "engine/bullet_vehicle.hpp"

namespace zd {

using bullet::Entry;
using bullet::from_bt;

BulletPhysics::BulletPhysics(World& world)
    : world_(world),
      sim_(std::make_unique<bullet::Simulation>()),
      vehicles_(std::make_unique<bullet::Vehicles>(sim_->world)) {}

BulletPhysics::~BulletPhysics() { reset(); }

void BulletPhysics::reset() {
  vehicles_->clear();
  for (Slot& slot : slots_)
    for (auto& e : slot.entries) remove(e);
  slots_.clear();
  physical_.clear();
  listed_ = false;
  dynamic_.clear();
  woken_.clear();
  contacts_.clear();
}

void BulletPhysics::step(float dt) {
  sync();
  // Contacts of this step are found inside it, from where sync put every
  // object; bodies that fall are written back after it.
  vehicles_->before_step(dt, [this](const SceneObject& o) { return chassis_entry(o); });
  sim_->world.stepSimulation(dt, 0);
  write_back_dynamic();
  settle_woken();
  find_contacts();
  deliver();
}

void BulletPhysics::write_back_dynamic() {
  for (Entry* e : dynamic_) {
    // A body asleep has not moved: writing it back would only mark it, and
    // everything under it, as moved.
    if (!e->body->isActive()) continue;
    const btTransform& t = e->body->getWorldTransform();
    const Quat rotation = from_bt(t.getRotation());
    e->object.set_rotation(rotation);
    e->object.set_position(from_bt(t.getOrigin()) - rotation * e->spec.offset);
    // What the object reads back, so the next sync sees no move by code.
    e->written_position = e->object.position();
    e->written_rotation = e->object.rotation();
    // Its own write is no change to follow; what hangs below it has moved.
    if (const ObjectRecord* r = world_.record(e->object)) slots_[e->object.index()].stamp = r->changed;
    sim_->world.updateSingleAabb(e->body.get());
  }
}

btDiscreteDynamicsWorld& BulletPhysics::dynamics() { return sim_->world; }

Entry* BulletPhysics::chassis_entry(const SceneObject& o) { return entry(o, Kind::Collider); }

btRigidBody* BulletPhysics::rigid_body_of(const SceneObject& o) {
  sync();
  Entry* e = entry(o, Kind::Collider);
  return e && e->spec.dynamic ? btRigidBody::upcast(e->body.get()) : nullptr;
}

bool BulletPhysics::is_grounded(const SceneObject& o) const {
  const Entry* e = entry(o, Kind::Mover);
  return e && e->grounded;
}

}  // namespace zd
