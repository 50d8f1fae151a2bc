#pragma once
// The raycast vehicles of one Bullet world. Each stands on the dynamic body
// of its object's own collider; when that body is rebuilt or goes, the
// vehicle lets go of it and binds to the new one before the next step.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/bullet_parts.hpp"

namespace zd::bullet {

class Vehicles {
 public:
  // The entry of an object's own collider, if it has one now.
  using ChassisLookup = std::function<Entry*(const SceneObject&)>;

  explicit Vehicles(btDiscreteDynamicsWorld& world);
  ~Vehicles();
  Vehicles(const Vehicles&) = delete;
  Vehicles& operator=(const Vehicles&) = delete;

  void set(const SceneObject& o, const VehicleSetup& setup);
  void remove(const SceneObject& o);
  void command(const SceneObject& o, const std::vector<WheelCommand>& wheels);
  std::optional<VehicleState> state(const SceneObject& o) const;

  // Before a simulation step of `dt` seconds: binds every vehicle to its
  // chassis as it is now and hands its wheels their commands.
  void before_step(float dt, const ChassisLookup& chassis_of);
  // A collision object is about to be destroyed: no vehicle may keep it.
  void forget_body(const btCollisionObject* body);
  void clear();

 private:
  struct Vehicle;
  void unbind(Vehicle& v);
  void bind(Vehicle& v, btRigidBody* chassis, const Entry* entry);

  btDiscreteDynamicsWorld& world_;
  std::map<uint64_t, std::unique_ptr<Vehicle>> vehicles_;
};

}  // namespace zd::bullet
