#pragma once
// A computer driver for the player's car. It sees what a player sees (the
// car's place, heading and speed, the course's driving line, the active
// checkpoint, coins, and what the physics casts find ahead) and answers
// only with the player's controls: throttle and brake, steering, handbrake.
#include <optional>
#include <utility>
#include <vector>

#include "platform/math.hpp"

namespace zd {

struct PathPoint {
  Vec3 position;
  float speed = 5;       // metres per second to hold here
  bool reverse = false;  // reached backing up
};

struct Controls {
  float vertical = 0;    // +1 throttle, -1 brake then reverse
  float horizontal = 0;  // +1 steers right (toward +x)
  bool handbrake = false;
};

// The car as the driver sees it, flattened onto the ground.
struct CarView {
  Vec3 position;
  Vec3 forward;     // unit
  float speed = 0;  // along forward, negative backing
};

// Something solid the casts found ahead, in the car's frame of the path.
struct Obstacle {
  float ahead = 0;    // metres along the path from the car
  float lateral = 0;  // metres to the right of the path
};

class Autopilot {
 public:
  explicit Autopilot(std::vector<PathPoint> path, float room = 4);

  // One frame's controls. `coins` are pick-ups the car may detour for;
  // `obstacles` what it must keep clear of.
  Controls drive(const CarView& car, const std::vector<Vec3>& coins, const std::vector<Obstacle>& obstacles);

  // After the car was put back on the road: pick the path up nearest to it.
  void rejoin(const CarView& car);

  size_t target() const { return target_; }
  bool finished() const { return target_ + 1 >= path_.size() && done_; }
  const std::vector<PathPoint>& path() const { return path_; }
  // Where along the path (index of the segment, and the lateral offset
  // the car currently aims for).
  float offset() const { return offset_; }

  // Where a point lies from the car along the path and across it.
  Obstacle place(const CarView& car, Vec3 p) const;

  // Steering for a target given in the car's frame: right of the car
  // positive, ahead positive. Backing up, the same answer swings the tail
  // toward the target.
  static float steer_toward(float right, float ahead, bool reverse);
  // The signed pedal that brings the car's speed toward `wanted`.
  static float pedal(float speed, float wanted);

 private:
  void advance(const CarView& car);
  Vec3 lookahead(const CarView& car, float distance) const;
  float wanted_offset(const CarView& car, const std::vector<Vec3>& coins, const std::vector<Obstacle>& obstacles);

  // Metres along the path and to its right, from the segments near the car.
  std::pair<float, float> station(Vec3 p) const;

  std::vector<PathPoint> path_;
  std::vector<float> start_of_;  // metres along the path to each point
  float room_;
  size_t target_ = 1;
  float offset_ = 0;
  bool done_ = false;
  bool stopping_for_turn_ = false;
};

}  // namespace zd
