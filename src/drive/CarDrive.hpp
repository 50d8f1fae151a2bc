#pragma once
// The player's car: reads the driver's controls from the input service,
// drives the car's raycast wheels through the physics, turns and spins the
// wheel children, and puts the car back on the road after it has been
// upside down or stuck for a while. Every tuning value is a field so each
// car prefab gives its own feel.
#include <vector>

#include "drive/drive_model.hpp"
#include "platform/physics.hpp"
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class DriveRules;

class CarDrive : public Component {
 public:
  // Engine, brakes and steering.
  float EngineForce = 5000;
  float ReverseForce = 2500;
  float TopSpeed = 30;
  float ReverseTopSpeed = 8;
  float BrakeForce = 9000;
  float HandbrakeForce = 4000;
  float HandbrakeGrip = 0.5f;
  float CoastBrake = 300;
  float Grip = 1.6f;
  float SteerAngle = 35;
  float SteerAngleFast = 8;
  float SteerRate = 150;  // degrees per second the front wheels turn
  bool FourWheelDrive = false;
  // Wheels and suspension.
  float WheelRadius = 0.35f;
  float SuspensionRest = 0.3f;
  float SuspensionTravel = 0.2f;
  float SuspensionStiffness = 35;
  float DampingCompression = 3.0f;
  float DampingRelaxation = 4.0f;
  float AntiRoll = 0.05f;  // share of the tyres' side force that rolls the body
  // Putting the car back on the road.
  float ResetAfter = 3;    // seconds upside down or stuck
  float StuckSpeed = 0.5f; // metres per second: slower than this with a pedal pressed is stuck
  float UprightLimit = 0.3f;  // the car's up below this (world up component) counts as upside down

  static void describe(TypeBuilder<CarDrive>& t);

  void on_start() override;
  void on_physics_step() override;
  void on_frame() override;
  void on_trigger_enter(SceneObject other) override;
  void on_destroy() override;

  // What a driver sees.
  float Speed() const { return speed_; }  // forward, metres per second, negative backing
  float SpeedKmh() const { return speed_ * 3.6f; }
  Vec3 Forward() const { return object().forward(); }
  bool Grounded() const { return grounded_; }
  bool CanStart() const;
  bool UpsideDown() const { return object().up().y < UprightLimit; }
  float Steering() const { return steering_; }  // front wheels, degrees
  int32_t Resets() const { return resets_; }

  // Puts the car on the last checkpoint it passed (or its start), facing
  // the course, at rest.
  void ResetCar();

 private:
  struct Wheel {
    SceneObject object;
    Vec3 rest;      // local position at rest
    Quat base;      // local rotation as the prefab has it
    bool front = false;
    // The turn last given to the wheel object, and the spin and steering it
    // shows: unchanged, the wheel is left alone.
    Quat shown;
    float shown_spin = 0, shown_steering = 0;
  };
  struct Pose {
    Vec3 position;
    Vec3 facing;
  };

  drive::Tuning tuning() const;
  VehicleSetup setup() const;
  bool end_screen_up() const;
  std::vector<const DriveRules*> rules() const;
  float ride_height() const;
  void track_recovery(float dt, const drive::Controls& c);

  std::vector<Wheel> wheels_;
  std::vector<bool> front_;
  Pose start_;
  Pose last_checkpoint_;
  bool passed_checkpoint_ = false;
  float speed_ = 0;
  float steering_ = 0;
  bool grounded_ = false;
  float stuck_for_ = 0;
  // The start signal, once given, stays given for the scene.
  mutable bool started_ = false;
  // The objects carrying the level's rules, found at the first question.
  mutable std::vector<SceneObject> rules_;
  mutable bool rules_read_ = false;
  int32_t resets_ = 0;
};

}  // namespace zd
