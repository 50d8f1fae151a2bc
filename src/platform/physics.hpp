#pragma once
// What components ask of the physics: line and ray casts against layer
// masks, the ray through a screen point, and the capsule character mover.
//
// Rules the casts follow:
// - Trigger volumes are never hit: they mark zones, they do not block sight
//   or feet.
// - A collider that contains the start of the cast is not hit (a cast from
//   inside the character's own capsule does not find the character).
// - Hits come nearest first; equal distances keep scene order.
//
// Trigger and collision events reach components through their
// on_trigger_* and on_collision_begin hooks. A pair of objects produces
// events only when at least one of them moves under physics: it, or an
// object above it, has a `body`, or it has a `mover`. Two plain colliders
// (scenery, a trigger zone lying on the road) never report each other.
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/field_types.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zd {

// Layer 2 is left out of the casts that do not name layers, so scene data
// can make an object invisible to them.
constexpr int kIgnoreRaycastLayer = 2;
constexpr LayerMask kDefaultLayers{~(1u << kIgnoreRaycastLayer)};
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct PhysicsHit {
  SceneObject object;  // the object whose collider was hit
  Vec3 point;
  Vec3 normal;         // unit, pointing out of the surface that was hit
  float distance = 0;  // from the start of the cast (for the mover: of this move)
};

// A car on raycast wheels. The chassis is the object's own dynamic body
// (collider plus a non-kinematic body), so its triggers and collisions work
// as they do for any body; the wheels are rays that never hit triggers or
// the car's own parts.
struct VehicleWheel {
  Vec3 position;  // wheel centre at rest, in the chassis object's frame
  float radius = 0.35f;
  bool front = false;
  friend bool operator==(const VehicleWheel&, const VehicleWheel&) = default;
};

struct VehicleSetup {
  std::vector<VehicleWheel> wheels;
  float suspension_rest = 0.3f;      // metres from the mount to the wheel centre at rest
  float suspension_travel = 0.25f;   // metres the wheel may travel up from rest
  float suspension_stiffness = 30;   // per unit of chassis mass
  float damping_compression = 2.4f;  // per unit of chassis mass
  float damping_relaxation = 3.2f;
  float max_suspension_force = 1e5f; // newtons per wheel
  float friction_slip = 1.5f;        // tyre grip: friction over load
  // How much of the sideways tyre force rolls the body (0 none, 1 all);
  // low values keep the car on its wheels in hard turns.
  float roll_influence = 0.1f;
  friend bool operator==(const VehicleSetup&, const VehicleSetup&) = default;
};

// What one wheel does during the next physics steps, until the next command.
struct WheelCommand {
  float engine_force = 0;  // newtons along the wheel's heading, negative backs
  float brake = 0;         // newtons resisting the wheel's roll
  float steering = 0;      // radians, positive toward the chassis' right (+x)
  float friction_slip = -1;  // this wheel's grip; negative keeps the setup's
  friend bool operator==(const WheelCommand&, const WheelCommand&) = default;
};

struct WheelState {
  Vec3 position;       // wheel centre, world
  float spin = 0;      // radians rolled so far, positive rolling forward
  float steering = 0;  // radians
  bool contact = false;
  float suspension = 0;  // metres from the mount to the wheel centre now
};

struct VehicleState {
  Vec3 velocity;          // of the chassis, world, metres per second
  Vec3 angular_velocity;  // radians per second
  float forward_speed = 0;  // along the chassis' forward, metres per second
  std::vector<WheelState> wheels;
  bool grounded() const {
    for (const auto& w : wheels)
      if (w.contact) return true;
    return false;
  }
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit
};

// Which parts of the capsule touched something during a move.
struct CollisionFlags {
  bool sides = false;
  bool above = false;
  bool below = false;
  bool none() const { return !sides && !above && !below; }
};

class Physics {
 public:
  virtual ~Physics() = default;

  // The nearest hit on the segment from `from` to `to`.
  virtual std::optional<PhysicsHit> linecast(Vec3 from, Vec3 to, LayerMask mask) = 0;
  // The nearest hit along a direction (need not be unit) up to `max_distance`
  // (kUnlimited for no limit).
  virtual std::optional<PhysicsHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                            LayerMask mask) = 0;
  // Every collider on the ray, one hit each, nearest first.
  virtual std::vector<PhysicsHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                              LayerMask mask) = 0;
  // The ray from the main camera's position through a point of a screen of
  // `screen_size` pixels (from the lower left corner). None without an
  // active camera.
  virtual std::optional<Ray> screen_point_to_ray(Vec2 screen_point, Vec2 screen_size) = 0;

  // Moves the capsule mover of `object` by `displacement`, sliding along what
  // it meets and keeping its skin away from it. The move goes across first
  // and then down (up first when it rises), as a walk does: across, it
  // follows ground it can climb; down, it comes to rest on ground it can
  // stand on and slides off ground too steep for it. "Too steep" is beyond
  // the mover's `slope_limit`, degrees from level, set on `object.part<MoverPart>()`.
  // Every hit of the move is reported to `on_hit` with the contact normal,
  // in the order they happened, once the object stands at its new place.
  // Triggers do not stop it. An object without a mover stays where it is.
  virtual CollisionFlags move(const SceneObject& object, Vec3 displacement,
                              const std::function<void(const PhysicsHit&)>& on_hit = {}) = 0;
  // Whether the last move of this mover ended touching something below it.
  virtual bool is_grounded(const SceneObject& object) const = 0;

  // Puts `object` on raycast wheels, or changes its wheels and suspension.
  // It drives once it carries a collider and a dynamic body; until then, or
  // while it is inactive, it waits and keeps its setup.
  virtual void set_vehicle(const SceneObject& object, const VehicleSetup& setup) = 0;
  virtual void remove_vehicle(const SceneObject& object) = 0;
  // One command per wheel, in the setup's order; missing wheels coast.
  virtual void command_vehicle(const SceneObject& object, const std::vector<WheelCommand>& wheels) = 0;
  // None for an object that is not a vehicle or has no body yet.
  virtual std::optional<VehicleState> vehicle_state(const SceneObject& object) const = 0;
  // Stops a dynamic body dead (a car put back on the road); its object's
  // own place is set by code as usual.
  virtual void stop_body(const SceneObject& object) = 0;
};

}  // namespace zd
