#pragma once
// What a driver's pedals, wheel and handbrake make each wheel do: a pure
// function of the car's tuning, the controls and the car's speed, so the
// feel of a car can be checked without a physics world.
#include <vector>

#include "platform/physics.hpp"

namespace zd::drive {

struct Tuning {
  float engine_force = 5000;     // newtons at the drive wheels, all together
  float reverse_force = 2500;
  float top_speed = 30;          // metres per second
  float reverse_top_speed = 8;
  float brake_force = 9000;      // newtons, all wheels together
  float handbrake_force = 4000;  // newtons, rear wheels together
  float handbrake_grip = 0.5f;   // rear grip multiplier while the handbrake is on
  float coast_brake = 300;       // rolling resistance with no pedal pressed
  float grip = 1.6f;
  float steer_angle = 35;        // degrees, at a standstill
  float steer_angle_fast = 8;    // degrees, at top speed
  bool four_wheel_drive = false;
};

struct Controls {
  float throttle = 0;  // -1 brake or reverse .. 1 accelerate
  float steer = 0;     // -1 left .. 1 right
  bool handbrake = false;
};

// Below this speed a car counts as standing: the brake pedal then backs it.
constexpr float kStandstill = 1.0f;

// The steering angle (degrees) the wheel asks for at this speed.
float steer_target(const Tuning& t, float steer, float forward_speed);

// One command per wheel; `front` marks the steered wheels.
std::vector<WheelCommand> wheel_commands(const Tuning& t, const Controls& c, float forward_speed,
                                         float steering_deg, const std::vector<bool>& front);

}  // namespace zd::drive
