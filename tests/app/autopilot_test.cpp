// The autopilot's choices, against a simple bicycle model of a car: steering
// signs forwards and backwards, the pedal, and whole lines driven to their
// end, with a change of direction in the middle as the reversing bays have.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot.hpp"

namespace zd {
namespace {

TEST(Autopilot, SteersTowardTheAimForwardsAndSwingsTheTailBackwards) {
  struct Case {
    float right, ahead;
    bool reverse;
    int sign;
  };
  const Case cases[] = {
      {2, 10, false, 1}, {-2, 10, false, -1}, {0, 10, false, 0},
      // Backing up with the aim behind and to the right: steer right.
      {2, -6, true, 1}, {-2, -6, true, -1}, {0, -6, true, 0},
  };
  for (const auto& c : cases) {
    const float s = Autopilot::steer_toward(c.right, c.ahead, c.reverse);
    EXPECT_EQ((s > 0.01f) - (s < -0.01f), c.sign) << c.right << "," << c.ahead << " reverse " << c.reverse;
    EXPECT_LE(std::abs(s), 1.0f);
  }
  EXPECT_FLOAT_EQ(Autopilot::steer_toward(10, 0.1f, false), 1.0f);
}

TEST(Autopilot, PedalBrakesWhenTooFastAndBacksWhenAskedTo) {
  EXPECT_GT(Autopilot::pedal(0, 5), 0);
  EXPECT_LT(Autopilot::pedal(8, 5), 0);
  EXPECT_LT(Autopilot::pedal(0, -2), 0);  // backing from a standstill
  EXPECT_GT(Autopilot::pedal(-4, -2), 0);  // backing too fast: brake
  EXPECT_EQ(Autopilot::pedal(0.1f, 0), 0);  // standing: no pedal, the car is not "stuck"
  EXPECT_LE(Autopilot::pedal(0, 100), 1.0f);
}

// A kinematic car: rear-axle bicycle model, 35 degree lock, first-order pedal.
struct ModelCar {
  float x = 0, z = 0, yaw = 0, speed = 0;
  void step(const Controls& c, float dt) {
    const float accel = c.vertical > 0 ? (speed < -0.1f ? 8.0f : 4.0f) : (speed > 0.1f ? 8.0f : 3.0f);
    speed += c.vertical * accel * dt;
    if (c.vertical == 0) speed *= 0.98f;
    const float steer = c.horizontal * 35.0f * 3.14159265f / 180;
    yaw += speed / 2.6f * std::tan(steer) * dt;
    x += std::sin(yaw) * speed * dt;
    z += std::cos(yaw) * speed * dt;
  }
  CarView view() const { return {{x, 0.6f, z}, {std::sin(yaw), 0, std::cos(yaw)}, speed}; }
};

struct Drive {
  ModelCar car;
  float closest_to_end = 1e9f;
  bool finished = false;
};

Drive drive(const std::vector<PathPoint>& path, float room, int frames, std::vector<Vec3> coins = {}) {
  Autopilot pilot(path, room);
  Drive d;
  // Once at the end it brakes to a stop and holds there.
  int after = 0;
  for (int i = 0; i < frames && after < 200; ++i) {
    d.car.step(pilot.drive(d.car.view(), coins, {}), 0.02f);
    const Vec3 end = path.back().position;
    d.closest_to_end = std::min(d.closest_to_end, std::hypot(d.car.x - end.x, d.car.z - end.z));
    if (pilot.finished()) ++after;
  }
  d.finished = pilot.finished();
  return d;
}

TEST(Autopilot, DrivesARightHandBendToItsEnd) {
  std::vector<PathPoint> path;
  for (int k = 0; k <= 10; ++k) path.push_back({{0, 0.6f, k * 5.0f}, 12, false});
  for (int k = 1; k <= 9; ++k) {
    const float a = k * 10.0f * 3.14159265f / 180;
    path.push_back({{20 - 20 * std::cos(a), 0.6f, 50 + 20 * std::sin(a)}, 8, false});
  }
  path.push_back({{40, 0.6f, 70}, 5, false});
  const Drive d = drive(path, 5, 3000);
  EXPECT_TRUE(d.finished);
  EXPECT_LT(d.closest_to_end, 1.0f);
  EXPECT_LT(std::abs(d.car.speed), 0.3f);
}

TEST(Autopilot, StopsWhereTheLineTurnsBackAndReversesIntoTheBay) {
  // Forward past the bay, then back into it, tail first, as parking 7 asks.
  const std::vector<PathPoint> path = {
      {{0, 0.6f, -3}, 4, false}, {{0, 0.6f, 14}, 3, false}, {{0, 0.6f, 22}, 2, false},
      {{0, 0.6f, 26}, 1.2f, false}, {{0, 0.6f, 24}, 1.5f, true}, {{1.2f, 0.6f, 21.7f}, 1.5f, true},
      {{3.5f, 0.6f, 20.3f}, 1.5f, true}, {{6, 0.6f, 20}, 1.2f, true}, {{9, 0.6f, 20}, 1, true}};
  Drive d;
  d.car.z = -6;
  Autopilot pilot(path, 3);
  float max_z = -10;
  bool backed = false;
  for (int i = 0; i < 6000 && !pilot.finished(); ++i) {
    d.car.step(pilot.drive(d.car.view(), {}, {}), 0.02f);
    max_z = std::max(max_z, d.car.z);
    backed = backed || d.car.speed < -0.5f;
  }
  EXPECT_TRUE(pilot.finished());
  EXPECT_TRUE(backed);
  EXPECT_GT(max_z, 24.0f);
  // Backing up, the rear axle is what follows the line.
  const float rear_x = d.car.x - std::sin(d.car.yaw) * 1.3f, rear_z = d.car.z - std::cos(d.car.yaw) * 1.3f;
  EXPECT_NEAR(rear_x, 9, 1.2f);
  EXPECT_NEAR(rear_z, 20, 1.2f);
  // Tail first: the car ends facing away from the bay's inner end (-x).
  EXPECT_LT(std::sin(d.car.yaw), -0.7f);
}

TEST(Autopilot, DetoursForACoinBesideTheLine) {
  std::vector<PathPoint> path;
  for (int k = 0; k <= 20; ++k) path.push_back({{0, 0.6f, k * 5.0f}, 10, false});
  Autopilot pilot(path, 5);
  ModelCar car;
  const Vec3 coin{2.5f, 1, 40};
  float closest = 1e9f;
  for (int i = 0; i < 1500 && !pilot.finished(); ++i) {
    car.step(pilot.drive(car.view(), {coin}, {}), 0.02f);
    closest = std::min(closest, std::hypot(car.x - coin.x, car.z - coin.z));
  }
  EXPECT_LT(closest, 1.5f);
}

TEST(Autopilot, KeepsClearOfACarInItsLaneAndBrakesWhenThereIsNoRoom) {
  std::vector<PathPoint> path;
  for (int k = 0; k <= 20; ++k) path.push_back({{0, 0.6f, k * 5.0f}, 10, false});
  Autopilot wide(path, 5);
  ModelCar car;
  car.speed = 10;
  const Vec3 stopped{0, 0.6f, 40};
  float min_gap = 1e9f;
  for (int i = 0; i < 600; ++i) {
    const std::vector<Obstacle> seen = {wide.place(car.view(), stopped)};
    car.step(wide.drive(car.view(), {}, seen), 0.02f);
    if (std::abs(car.z - stopped.z) < 2.5f) min_gap = std::min(min_gap, std::abs(car.x - stopped.x));
  }
  // The obstacle is a point the casts found: half the car and a margin from it.
  EXPECT_GT(min_gap, 1.5f);

  Autopilot narrow(path, 1.5f);
  ModelCar slow;
  slow.speed = 10;
  for (int i = 0; i < 600; ++i) {
    const std::vector<Obstacle> seen = {narrow.place(slow.view(), stopped)};
    slow.step(narrow.drive(slow.view(), {}, seen), 0.02f);
  }
  EXPECT_LT(slow.z, stopped.z - 2.0f);
  EXPECT_LT(std::abs(slow.speed), 0.5f);
}

}  // namespace
}  // namespace zd
