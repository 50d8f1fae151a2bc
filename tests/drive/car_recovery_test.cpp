// When a car may start, and how it is put back on the road.
#include "drive/DriveRules.hpp"
#include "drive/car_fixture.hpp"
#include "play/timer.hpp"

namespace zd::drive_test {
namespace {

class CarRecovery : public CarTest {
 protected:
  // The timer gets no fields and runs on its defaults. An inactive one does not count until it is
  // switched on.
  static Json countdown(bool active) {
    return obj("countdown", {0, 0, 0}, {{"active", active}, {"components", {{{"type", "timer"}}}}});
  }
  static Json rules(Json fields) {
    return obj("rules", {0, 0, 0}, {{"components", {{{"type", "DriveRules"}, {"fields", fields}}}}});
  }
};

// The gas is held throughout, so only the rules keep the car in place. The signal must come
// between 1.5 and 2.1 seconds after the count-down is switched on.
TEST_F(CarRecovery, WaitsForTheCountDownsStartSignal) {
  start({floor(), countdown(false), rules({{"countdown", {{"ref", "countdown"}, {"component", "timer"}}}}), car({0, 0.7f, 0})});
  drive(1);
  seconds(3);
  // The count-down has not even begun: the car stands on its brakes.
  EXPECT_FALSE(car_drive().CanStart());
  EXPECT_NEAR(car_object().position().z, 0, 0.05f);
  named("countdown").set_active(true);
  seconds(1.5f);
  EXPECT_FALSE(car_drive().CanStart());
  EXPECT_NEAR(car_object().position().z, 0, 0.05f);
  seconds(0.6f);  // 2.1 s into the count-down: the signal is up
  EXPECT_TRUE(car_drive().CanStart());
  seconds(1);
  EXPECT_GT(car_object().position().z, 1);
}

// The car finds the level's rules once; rules that go away later must stop
// holding it all the same.
class RulesGone : public CarRecovery, public ::testing::WithParamInterface<bool> {};

// The count-down stays inactive for the whole test, so the car can be released only by the rules
// going away.
TEST_P(RulesGone, ACarHeldByRulesThatGoAwayDrivesOff) {
  start({floor(), countdown(false), rules({{"countdown", {{"ref", "countdown"}, {"component", "timer"}}}}), car({0, 0.7f, 0})});
  drive(1);
  seconds(1);
  EXPECT_FALSE(car_drive().CanStart());
  // Removal and switching off are separate cases, since a switched-off object still exists and can
  // still be found.
  if (GetParam()) named("rules").remove();
  else named("rules").set_active(false);
  seconds(1);
  EXPECT_TRUE(car_drive().CanStart());
  EXPECT_GT(car_object().position().z, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Rules, RulesGone, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Removed" : "SwitchedOff"; });

TEST_F(CarRecovery, DrivesAtOnceWithoutRules) {
  start({floor(), car({0, 0.7f, 0})});
  EXPECT_TRUE(car_drive().CanStart());
  drive(1);
  seconds(1);
  EXPECT_GT(car_object().position().z, 1);
}

TEST_F(CarRecovery, UpsideDownForThreeSecondsGoesBackToTheStartUpright) {
  // A yaw of 90 faces the car along plus x, which is why forward().x must be 1 again after the
  // reset.
  start({floor(), car({5, 0.7f, 10}, Json::object(), 90)});
  seconds(0.5f);
  // Well away from the start, so that going back shows in the position.
  car_object().set_position({20, 1.5f, 40});
  car_object().set_rotation(Quat::euler(0, 0, 180));
  seconds(1);
  EXPECT_TRUE(car_drive().UpsideDown());
  seconds(1.5f);
  // About 2.5 seconds after the flip there must be no reset yet; a second later, at 3.5, there
  // must be exactly one.
  EXPECT_EQ(car_drive().Resets(), 0);
  seconds(1);
  EXPECT_EQ(car_drive().Resets(), 1);
  seconds(1);
  EXPECT_FALSE(car_drive().UpsideDown());
  EXPECT_NEAR(car_object().position().x, 5, 0.1f);
  EXPECT_NEAR(car_object().position().z, 10, 0.1f);
  EXPECT_NEAR(car_object().position().y, 0.65f, 0.05f);
  EXPECT_NEAR(car_object().forward().x, 1, 0.01f);
  EXPECT_NEAR(car_drive().Speed(), 0, 0.05f);
}

TEST_F(CarRecovery, StuckAgainstAWallWithTheGasDownGoesBack) {
  // The wall's near face is at z = 3.5 and the car's nose at 2.2, so it has just 1.3 to roll
  // before it is held.
  start({floor(), obj("wall", {0, 1, 4}, {{"collider", box({10, 2, 1})}}), car({0, 0.7f, 0})});
  drive(1);
  seconds(5);
  // At least one, because the gas stays down and the car can get stuck again after going back.
  EXPECT_GE(car_drive().Resets(), 1);
}

TEST_F(CarRecovery, NeverWhileAnEndScreenIsUp) {
  start({floor(), obj("crash-screen", {0, 0, 0}), rules({{"screens", {{{"ref", "crash-screen"}}}}}),
         car({0, 0.7f, 0})});
  seconds(0.5f);
  car_object().set_rotation(Quat::euler(0, 0, 180));
  car_object().set_position({0, 1.5f, 0});
  // Twice the three seconds that bring a reset when no screen is up.
  seconds(6);
  EXPECT_EQ(car_drive().Resets(), 0);
  EXPECT_TRUE(car_drive().UpsideDown());
  named("crash-screen").set_active(false);
  // Longer than three seconds, so the reset is due even if the wait starts afresh when the screen
  // goes.
  seconds(3.5f);
  EXPECT_EQ(car_drive().Resets(), 1);
}

TEST_F(CarRecovery, GoesBackToTheLastCheckpointFacingTheNextOne) {
  start({floor(),
         obj("checkpoint", {0, 2, 20},
             {{"collider", box({12, 4, 2}, true)},
              {"components", {{{"type", "checpoint"}, {"fields", {{"b", {{"ref", "next"}}}}}}}}}),
         obj("next", {30, 0, 60}), car({0, 0.7f, 0})});
  drive(1);
  seconds(4);
  // The zone ends at z = 21 and the car reaches 2.2 behind its origin, so beyond 25 it has passed
  // the checkpoint completely.
  ASSERT_GT(car_object().position().z, 25);
  // With the gas still down, the car would drive off the spot before it is measured.
  drive(0);
  car_drive().ResetCar();
  seconds(0.5f);
  EXPECT_NEAR(car_object().position().x, 0, 0.1f);
  EXPECT_NEAR(car_object().position().z, 20, 0.1f);
  // On the ground under the zone, not at the zone's centre.
  EXPECT_NEAR(car_object().position().y, 0.65f, 0.06f);
  // From (0, 20) to the next checkpoint at (30, 60) is 30 across and 40 ahead, a distance of 50,
  // so the heading is (0.6, 0.8).
  const Vec3 f = car_object().forward();
  EXPECT_NEAR(f.x, 0.6f, 0.01f);
  EXPECT_NEAR(f.z, 0.8f, 0.01f);
}

}  // namespace
}  // namespace zd::drive_test
