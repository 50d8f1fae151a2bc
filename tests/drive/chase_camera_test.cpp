// The driving camera: behind and above the car, on a spring, aiming ahead.
#include "drive/ChaseCamera.hpp"
#include "drive/car_fixture.hpp"

namespace zd::drive_test {
namespace {

class Chase : public CarTest {
 protected:
  static Json rig() {
    return obj("rig", {30, 10, -40}, {{"tag", "DrvCamera"}, {"camera", {{"main", true}}},
                                      {"components", {{{"type", "ChaseCamera"}}}}});
  }
  SceneObject cam() { return named("rig"); }
};

TEST_F(Chase, StartsBehindAndAboveTheCarLookingAtIt) {
  start({floor(), rig(), car({0, 0.7f, 0}, Json::object(), 90)});
  frames(1);
  const Vec3 c = cam().position(), p = car_object().position();
  EXPECT_NEAR(c.x, p.x - 6.5f, 0.05f);
  EXPECT_NEAR(c.z, p.z, 0.05f);
  EXPECT_NEAR(c.y, p.y + 2.6f, 0.05f);
  EXPECT_GT(cam().forward().x, 0.9f);
}

TEST_F(Chase, FollowsADrivingCarOnASpringAndTurnsWithIt) {
  start({floor(), rig(), car({0, 0.7f, 0})});
  frames(1);
  drive(1);
  seconds(4);
  const Vec3 c = cam().position(), p = car_object().position();
  // Lagging behind the place the spring pulls to, but never lost.
  const float gap = p.z - c.z;
  EXPECT_GT(gap, 6.5f);
  EXPECT_LT(gap, 12);
  // Aiming ahead of the car: the aim point leads it by its travel.
  EXPECT_GT(cam().forward().z, 0.9f);
  drive(1, 1);
  seconds(3);
  const Vec3 behind = car_object().position() - cam().position();
  const Vec3 fwd = car_object().forward();
  // Still roughly behind the turning car.
  EXPECT_GT((behind.x * fwd.x + behind.z * fwd.z) / std::sqrt(behind.x * behind.x + behind.z * behind.z), 0.7f);
}

// The camera keeps the car it follows without searching the scene each
// frame, so each way a car stops being the player's must still hand over.
class Handover : public Chase, public ::testing::WithParamInterface<bool> {};

TEST_P(Handover, PicksUpANewCarWhenTheOldOneIsGoneOrOff) {
  const Json second = obj("car-2", {50, 0.7f, 50}, {{"tag", "Player"}, {"active", false}});
  start({floor(), rig(), car({0, 0.7f, 0}), second});
  frames(2);
  if (GetParam()) car_object().remove();
  else car_object().set_active(false);
  named("car-2").set_active(true);
  frames(2);
  EXPECT_NEAR(cam().position().x, 50, 0.5f);
  EXPECT_NEAR(cam().position().z, 50 - 6.5f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(OldCar, Handover, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Removed" : "SwitchedOff"; });

TEST_F(Chase, StaysOnItsCarWhenAnotherPlayerCarAppearsLaterInTheScene) {
  const Json second = obj("car-2", {50, 0.7f, 50}, {{"tag", "Player"}, {"active", false}});
  start({floor(), rig(), car({0, 0.7f, 0}), second});
  frames(2);
  named("car-2").set_active(true);
  frames(2);
  EXPECT_NEAR(cam().position().x, 0, 0.5f);
  EXPECT_NEAR(cam().position().z, -6.5f, 0.5f);
}

}  // namespace
}  // namespace zd::drive_test
