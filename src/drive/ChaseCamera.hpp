#pragma once
// The driving camera rig: follows the player's car from behind and above
// on a damped spring, and aims ahead of the car as it gets faster. It finds
// the car by its "Player" tag whenever the one it follows is gone or off (a
// revived car is a new object).
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class ChaseCamera : public Component {
 public:
  SceneObject target;       // unset: the object tagged "Player"
  float distance = 6.5f;    // behind the car, metres
  float height = 2.6f;      // above the car
  float lookHeight = 1.0f;  // the aim point above the car
  float lookAhead = 0.4f;   // seconds of the car's travel the aim point leads
  float stiffness = 36;     // spring toward the place behind the car, per second squared
  float damping = 12;       // per second; 2 x sqrt(stiffness) settles without overshoot
  float turnSpeed = 4;      // how quickly "behind" follows the car's heading, per second

  static void describe(TypeBuilder<ChaseCamera>& t);

  void on_frame() override;

 private:
  void snap_to(const SceneObject& car);

  SceneObject followed_;
  Vec3 velocity_;
  Vec3 car_velocity_;
  Vec3 last_car_position_;
  Vec3 heading_{0, 0, 1};
};

}  // namespace zd
