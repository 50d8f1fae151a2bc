/*
 * Turns pedals, steering input and speed into engine force, brake, grip and steering angle for
 * each wheel, keeping nothing between calls. Both functions clamp the driver's input to -1..1
 * themselves. steer_target answers in degrees; wheel_commands takes degrees and converts them to
 * radians for the front wheels.
 */
#include "drive/drive_model.hpp"

#include <algorithm>
#include <cmath>

namespace zd::drive {

float steer_target(const Tuning& t, float steer, float forward_speed) {
  const float f = t.top_speed > 0 ? std::clamp(std::fabs(forward_speed) / t.top_speed, 0.0f, 1.0f) : 0.0f;
  // The limit slides with speed: by the default tuning, 15 of 30 m/s gives f = 0.5 and 35 - 27 *
  // 0.5 = 21.5 degrees.
  const float limit = t.steer_angle + (t.steer_angle_fast - t.steer_angle) * f;
  return std::clamp(steer, -1.0f, 1.0f) * limit;
}

std::vector<WheelCommand> wheel_commands(const Tuning& t, const Controls& c, float speed, float steering_deg,
                                         const std::vector<bool>& front) {
  const float pedal = std::clamp(c.throttle, -1.0f, 1.0f);
  float drive = 0, brake = 0;
  if (pedal > 0) {
    // Rolling backwards, the gas pedal first stops the car.
    if (speed < -kStandstill) brake = pedal * t.brake_force;
    else if (speed < t.top_speed) drive = pedal * t.engine_force;
  } else if (pedal < 0) {
    if (speed > kStandstill) brake = -pedal * t.brake_force;
    else if (speed > -t.reverse_top_speed) drive = pedal * t.reverse_force;
  } else {
    brake = t.coast_brake;
  }

  size_t driven = 0, rear = 0;
  for (bool f : front) {
    if (!f) ++rear;
    if (t.four_wheel_drive || !f) ++driven;
  }
  std::vector<WheelCommand> out(front.size());
  for (size_t i = 0; i < front.size(); ++i) {
    WheelCommand& w = out[i];
    const bool is_front = front[i];
    const bool drives = t.four_wheel_drive || !is_front;
    const bool locked = c.handbrake && !is_front;
    // An engine force of 5000 gives two driven rear wheels 2500 each. A wheel held by the
    // handbrake gets none, and its share does not pass to the others.
    if (drives && !locked && driven > 0) w.engine_force = drive / static_cast<float>(driven);
    w.brake = brake / static_cast<float>(front.size());
    if (locked && rear > 0) {
      w.brake += t.handbrake_force / static_cast<float>(rear);
      w.friction_slip = t.grip * t.handbrake_grip;
    } else {
      w.friction_slip = t.grip;
    }
    if (is_front) w.steering = steering_deg * kDegToRad;
  }
  return out;
}

}  // namespace zd::drive
