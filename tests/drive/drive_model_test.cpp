// What the pedals and the handbrake ask of each wheel.
#include <gtest/gtest.h>

#include "drive/drive_model.hpp"

namespace zd::drive {
namespace {

// Checks the pure functions that turn pedals, steering and handbrake into one command per wheel,
// with no physics running. A test fills a `Tuning`, calls `wheel_commands` with the input, the
// speed and the steering angle, and compares wheels by index. These flags mark wheels 0 and 1 as
// front and 2 and 3 as rear. `steer_target` is tested alone, as it gives an angle in degrees that
// `wheel_commands` takes as an argument.
const std::vector<bool> kFrontFirst = {true, true, false, false};

struct PedalCase {
  const char* name;
  float throttle;
  float speed;
  float rear_force;  // each rear wheel
  float brake;       // each wheel
};

class Pedals : public ::testing::TestWithParam<PedalCase> {};

TEST_P(Pedals, DriveTheRearWheelsOrBrakeAll) {
  // Forces in the tuning are totals for the car. Full gas gives 4000 / 2 = 2000 to each rear
  // wheel, full reverse 2000 / 2 = 1000, braking 8000 / 4 = 2000 to each wheel and coasting 400 /
  // 4 = 100.
  Tuning t;
  t.engine_force = 4000;
  t.reverse_force = 2000;
  t.brake_force = 8000;
  t.coast_brake = 400;
  t.top_speed = 30;
  t.reverse_top_speed = 6;
  const PedalCase& c = GetParam();
  const auto w = wheel_commands(t, {c.throttle, 0, false}, c.speed, 0, kFrontFirst);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_FLOAT_EQ(w[0].engine_force, 0) << c.name;
  EXPECT_FLOAT_EQ(w[1].engine_force, 0) << c.name;
  EXPECT_FLOAT_EQ(w[2].engine_force, c.rear_force) << c.name;
  EXPECT_FLOAT_EQ(w[3].engine_force, c.rear_force) << c.name;
  for (const auto& wheel : w) EXPECT_FLOAT_EQ(wheel.brake, c.brake) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pedals,
    ::testing::Values(PedalCase{"full gas from rest", 1, 0, 2000, 0},
                      PedalCase{"half gas", 0.5f, 10, 1000, 0},
                      PedalCase{"gas at top speed pulls no more", 1, 30, 0, 0},
                      PedalCase{"gas while rolling back brakes", 1, -3, 0, 2000},
                      PedalCase{"brake while moving forward", -1, 10, 0, 2000},
                      PedalCase{"brake at a standstill backs", -1, 0, -1000, 0},
                      PedalCase{"brake while barely moving backs", -1, 0.5f, -1000, 0},
                      PedalCase{"reverse at its top speed pulls no more", -1, -6, 0, 0},
                      PedalCase{"no pedal rolls against resistance", 0, 10, 0, 100},
                      PedalCase{"pedal beyond full counts as full", 3, 0, 2000, 0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so the spaces
      // must go.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(DriveModel, FourWheelDriveSharesTheForceOverEveryWheel) {
  Tuning t;
  t.engine_force = 4000;
  t.four_wheel_drive = true;
  const auto w = wheel_commands(t, {1, 0, false}, 0, 0, kFrontFirst);
  // 4000 / 4 = 1000, front wheels included.
  for (const auto& wheel : w) EXPECT_FLOAT_EQ(wheel.engine_force, 1000);
}

TEST(DriveModel, HandbrakeLocksAndLoosensOnlyTheRearWheels) {
  Tuning t;
  t.engine_force = 4000;
  t.handbrake_force = 3000;
  t.grip = 2;
  t.handbrake_grip = 0.5f;
  const auto w = wheel_commands(t, {1, 0, true}, 10, 0, kFrontFirst);
  EXPECT_FLOAT_EQ(w[0].friction_slip, 2);
  EXPECT_FLOAT_EQ(w[0].brake, 0);
  // Grip 2 times handbrake grip 0.5 gives 1.
  EXPECT_FLOAT_EQ(w[2].friction_slip, 1);
  // The handbrake force is shared by the two rear wheels: 3000 / 2 = 1500.
  EXPECT_FLOAT_EQ(w[2].brake, 1500);
  // Locked wheels get no drive.
  EXPECT_FLOAT_EQ(w[2].engine_force, 0);
  EXPECT_FLOAT_EQ(w[3].engine_force, 0);
}

TEST(DriveModel, OnlyTheFrontWheelsSteer) {
  Tuning t;
  const auto w = wheel_commands(t, {0, 1, false}, 0, 30, kFrontFirst);
  // The angle goes in as degrees and comes out as radians.
  EXPECT_NEAR(w[0].steering, 30 * kDegToRad, 1e-6f);
  EXPECT_NEAR(w[1].steering, 30 * kDegToRad, 1e-6f);
  EXPECT_FLOAT_EQ(w[2].steering, 0);
}

TEST(DriveModel, SteeringLockNarrowsFromStandstillToTopSpeed) {
  Tuning t;
  t.steer_angle = 30;
  t.steer_angle_fast = 10;
  t.top_speed = 40;
  EXPECT_FLOAT_EQ(steer_target(t, 1, 0), 30);
  // Speed 20 is halfway to 40, so the lock is halfway from 30 to 10, and full left makes it
  // negative.
  EXPECT_FLOAT_EQ(steer_target(t, -1, 20), -20);
  // Rolling backwards narrows the lock by the size of the speed, not its sign.
  EXPECT_FLOAT_EQ(steer_target(t, 1, -40), 10);
  // Beyond top speed the lock stays at the fast angle instead of shrinking on past 10.
  EXPECT_FLOAT_EQ(steer_target(t, 1, 80), 10);
  EXPECT_FLOAT_EQ(steer_target(t, 0.5f, 0), 15);
  EXPECT_FLOAT_EQ(steer_target(t, 2, 0), 30);
}

}  // namespace
}  // namespace zd::drive
