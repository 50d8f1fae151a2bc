// Cars on Bullet's raycast vehicle: the wheel rays, binding to the chassis
// body, commands in and wheel states out.
#include "engine/bullet_vehicle.hpp"

#include <algorithm>
#include <cmath>

#include "engine/bullet_simulation.hpp"

namespace zd {

using bullet::Entry;
using bullet::from_bt;
using bullet::object_key;
using bullet::to_bt;

namespace bullet {

namespace {

// The solid collision objects whose bounds a wheel's ray crosses. Trigger
// zones are left out by their filter group before anything else is looked
// at; the list is the caster's own and keeps its room from ray to ray.
struct Candidates final : btBroadphaseRayCallback {
  explicit Candidates(std::vector<const btCollisionObject*>& out) : found(out) {}
  void aim(const btVector3& from, const btVector3& to) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
    found.clear();
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (!(proxy->m_collisionFilterGroup & kTriggerGroup))
      found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& found;
};

// Wheels stand on what a car stands on: scenery and other bodies, never a
// trigger zone, never the car's own body or parts. Where a ray meets a
// solid is worked out from its shape: Bullet's own ray test against a
// large box is off by centimetres, enough to make a car bounce on a floor.
// Only the nearest hit counts, and a ray allocates nothing once the first
// few have sized the candidate list.
class WheelRays final : public btVehicleRaycaster {
 public:
  WheelRays(btCollisionWorld& world, const SceneObject& car) : world_(world), car_(car), key_(object_key(car)) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const float length = (to - from).length();
    if (!(length > 0)) return nullptr;
    const btVector3 dir = (to - from) / length;
    candidates_.aim(from, to);
    world_.getBroadphase()->rayTest(from, to, candidates_);
    const btCollisionObject* best = nullptr;
    float best_distance = length;
    btVector3 best_normal(0, 1, 0);
    for (const btCollisionObject* body : found_) {
      const Entry* e = entry_of(body);
      if (!e || e->spec.trigger || e->kind != Kind::Collider || e->spec.owner == key_ || e->object == car_) continue;
      const btTransform& t = body->getWorldTransform();
      const auto entry = ray_entry(e->spec.dims, from_bt(t.invXform(from)), from_bt(t.getBasis().transpose() * dir));
      if (!entry || entry->distance > best_distance) continue;
      best = body;
      best_distance = entry->distance;
      best_normal = (t.getBasis() * to_bt(entry->normal)).normalized();
    }
    if (!best) return nullptr;
    result.m_hitPointInWorld = from + dir * best_distance;
    result.m_hitNormalInWorld = best_normal;
    result.m_distFraction = best_distance / length;
    return const_cast<btCollisionObject*>(best);
  }

 private:
  btCollisionWorld& world_;
  SceneObject car_;
  uint64_t key_;
  std::vector<const btCollisionObject*> found_;
  Candidates candidates_{found_};
};

// A car whose body Bullet has put to sleep stands where it stood: its
// wheels would find the same ground and push with the same forces, so
// nothing of the vehicle runs until the body wakes (a new command, a
// touch, a move by code).
class SleepingVehicle final : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar dt) override {
    if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, dt);
  }
};

// Bullet's wheels roll about -x so that they head along +z, the way a
// car of the scene faces.
const btVector3 kWheelDown(0, -1, 0);
const btVector3 kWheelAxle(-1, 0, 0);

}  // namespace

struct Vehicles::Vehicle {
  SceneObject object;
  VehicleSetup setup;
  std::vector<WheelCommand> commands;
  bool changed = true;  // the setup changed since it was last built
  btRigidBody* chassis = nullptr;
  std::unique_ptr<WheelRays> rays;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<WheelCommand> applied;  // what the wheels were last handed
};

Vehicles::Vehicles(btDiscreteDynamicsWorld& world) : world_(world) {}

Vehicles::~Vehicles() { clear(); }

void Vehicles::set(const SceneObject& o, const VehicleSetup& setup) {
  auto& slot = vehicles_[object_key(o)];
  if (!slot) {
    slot = std::make_unique<Vehicle>();
    slot->object = o;
  } else if (slot->setup == setup) {
    return;
  }
  slot->setup = setup;
  slot->changed = true;
}

void Vehicles::remove(const SceneObject& o) {
  const auto it = vehicles_.find(object_key(o));
  if (it == vehicles_.end()) return;
  unbind(*it->second);
  vehicles_.erase(it);
}

void Vehicles::command(const SceneObject& o, const std::vector<WheelCommand>& wheels) {
  const auto it = vehicles_.find(object_key(o));
  if (it != vehicles_.end()) it->second->commands = wheels;
}

void Vehicles::unbind(Vehicle& v) {
  if (v.vehicle) world_.removeAction(v.vehicle.get());
  v.vehicle.reset();
  v.rays.reset();
  v.chassis = nullptr;
}

void Vehicles::bind(Vehicle& v, btRigidBody* chassis, const Entry* entry) {
  unbind(v);
  v.changed = false;
  if (!chassis || !entry) return;
  const VehicleSetup& s = v.setup;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = s.suspension_stiffness;
  tuning.m_suspensionCompression = s.damping_compression;
  tuning.m_suspensionDamping = s.damping_relaxation;
  tuning.m_maxSuspensionTravelCm = s.suspension_travel * 100;
  tuning.m_frictionSlip = s.friction_slip;
  tuning.m_maxSuspensionForce = s.max_suspension_force;
  v.rays = std::make_unique<WheelRays>(world_, v.object);
  v.vehicle = std::make_unique<SleepingVehicle>(tuning, chassis, v.rays.get());
  v.applied.clear();
  v.vehicle->setCoordinateSystem(0, 1, 2);
  for (const VehicleWheel& w : s.wheels) {
    // The body's frame is centred on the collider, the wheels are given in
    // the object's; the mount sits the rest length above the wheel.
    const Vec3 mount = w.position - entry->spec.offset + Vec3{0, s.suspension_rest, 0};
    btWheelInfo& info =
        v.vehicle->addWheel(to_bt(mount), kWheelDown, kWheelAxle, s.suspension_rest, w.radius, tuning, w.front);
    info.m_rollInfluence = s.roll_influence;
  }
  v.vehicle->resetSuspension();
  world_.addAction(v.vehicle.get());
  v.chassis = chassis;
}

void Vehicles::before_step(float dt, const ChassisLookup& chassis_of) {
  for (auto it = vehicles_.begin(); it != vehicles_.end();) {
    Vehicle& v = *it->second;
    if (!v.object.valid()) {
      unbind(v);
      it = vehicles_.erase(it);
      continue;
    }
    ++it;
    Entry* e = chassis_of(v.object);
    btRigidBody* chassis = e && e->spec.dynamic ? btRigidBody::upcast(e->body.get()) : nullptr;
    if (chassis != v.chassis || (v.changed && chassis)) bind(v, chassis, e);
    if (!v.vehicle) continue;
    // A driver's new command wakes a car that has come to rest.
    if (v.commands != v.applied) {
      v.chassis->activate();
      v.applied = v.commands;
    }
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
      const WheelCommand c = static_cast<size_t>(i) < v.commands.size() ? v.commands[i] : WheelCommand{};
      v.vehicle->applyEngineForce(c.engine_force, i);
      // Bullet takes the brake as the largest impulse per step.
      v.vehicle->setBrake(std::max(c.brake, 0.0f) * dt, i);
      v.vehicle->setSteeringValue(c.steering, i);
      v.vehicle->getWheelInfo(i).m_frictionSlip = c.friction_slip >= 0 ? c.friction_slip : v.setup.friction_slip;
    }
  }
}

std::optional<VehicleState> Vehicles::state(const SceneObject& o) const {
  const auto it = vehicles_.find(object_key(o));
  if (it == vehicles_.end() || !it->second->vehicle) return std::nullopt;
  const Vehicle& v = *it->second;
  VehicleState s;
  s.velocity = from_bt(v.chassis->getLinearVelocity());
  s.angular_velocity = from_bt(v.chassis->getAngularVelocity());
  const btVector3 forward = v.chassis->getWorldTransform().getBasis().getColumn(2);
  s.forward_speed = v.chassis->getLinearVelocity().dot(forward);
  const btTransform& chassis = v.chassis->getWorldTransform();
  s.wheels.reserve(static_cast<size_t>(v.vehicle->getNumWheels()));
  for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
    // From the chassis as it stands now: Bullet's own wheel transforms are
    // those of the start of the last step.
    const btWheelInfo& w = v.vehicle->getWheelInfo(i);
    WheelState ws;
    ws.position = from_bt(chassis(w.m_chassisConnectionPointCS +
                                  w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength));
    ws.spin = w.m_rotation;
    ws.steering = w.m_steering;
    ws.contact = w.m_raycastInfo.m_isInContact;
    ws.suspension = w.m_raycastInfo.m_suspensionLength;
    s.wheels.push_back(ws);
  }
  return s;
}

void Vehicles::forget_body(const btCollisionObject* body) {
  for (auto& [key, v] : vehicles_)
    if (v->chassis && v->chassis == body) {
      unbind(*v);
      // Built again on the body that replaces it.
      v->changed = true;
    }
}

void Vehicles::clear() {
  for (auto& [key, v] : vehicles_) unbind(*v);
  vehicles_.clear();
}

}  // namespace bullet

// --- the platform's vehicle calls ---------------------------------------------

void BulletPhysics::set_vehicle(const SceneObject& o, const VehicleSetup& setup) {
  if (o.valid()) vehicles_->set(o, setup);
}

void BulletPhysics::remove_vehicle(const SceneObject& o) { vehicles_->remove(o); }

void BulletPhysics::command_vehicle(const SceneObject& o, const std::vector<WheelCommand>& wheels) {
  vehicles_->command(o, wheels);
}

std::optional<VehicleState> BulletPhysics::vehicle_state(const SceneObject& o) const { return vehicles_->state(o); }

void BulletPhysics::stop_body(const SceneObject& o) {
  Entry* e = chassis_entry(o);
  btRigidBody* body = e && e->spec.dynamic ? btRigidBody::upcast(e->body.get()) : nullptr;
  if (!body) return;
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
}

}  // namespace zd
