// The car on its raycast wheels: pedals, steering, brakes, reverse, the
// handbrake, and the wheel children following the wheels.
#include "drive/car_fixture.hpp"

namespace zd::drive_test {
namespace {

class CarDriving : public CarTest {};

TEST_F(CarDriving, RestsOnItsWheelsAtTheSuspensionsHeight) {
  start({floor(), car({0, 0.7f, 0})});
  seconds(1);
  // Wheel bottoms 0.7 below the car's origin, the springs a little pressed.
  EXPECT_NEAR(car_object().position().y, 0.65f, 0.05f);
  EXPECT_TRUE(car_drive().Grounded());
  EXPECT_NEAR(car_drive().Speed(), 0, 0.05f);
  EXPECT_GT(car_object().up().y, 0.999f);
}

TEST_F(CarDriving, GasDrivesForwardAndTheEngineStopsPullingAtTopSpeed) {
  start({floor(), car({0, 0.7f, 0}, {{"TopSpeed", 12}})});
  drive(1);
  seconds(2);
  EXPECT_GT(car_object().position().z, 5);
  EXPECT_GT(car_drive().Speed(), 5);
  EXPECT_NEAR(car_object().position().x, 0, 0.05f);
  seconds(6);
  EXPECT_NEAR(car_drive().Speed(), 12, 0.5f);
  EXPECT_NEAR(car_drive().SpeedKmh(), car_drive().Speed() * 3.6f, 1e-3f);
}

TEST_F(CarDriving, SteeringRightTurnsTowardPlusXAndTurnsTheFrontWheels) {
  start({floor(), car({0, 0.7f, 0})});
  drive(1);
  seconds(2);
  drive(1, 1);
  seconds(1);
  EXPECT_GT(car_object().forward().x, 0.2f);
  EXPECT_GT(car_object().position().x, 0.5f);
  EXPECT_GT(car_drive().Steering(), 5);
  // The front wheel child is turned about the car's up, the rear one not.
  const auto wheel_heading = [&](const std::string& name) {
    for (const SceneObject& c : car_object().children())
      if (c.name() == name) return (c.local_rotation() * Vec3::up()).x;
    return -99.0f;
  };
  EXPECT_GT(std::fabs(wheel_heading("wheel-front-left")), 0.05f);
  EXPECT_NEAR(wheel_heading("wheel-rear-left"), -1, 0.01f);  // the axle's own tilt
  drive(1, -1);
  seconds(2);
  EXPECT_LT(car_drive().Steering(), -5);
}

TEST_F(CarDriving, TheSteeringLockNarrowsWithSpeed) {
  start({floor(), car({0, 0.7f, 0}, {{"SteerAngle", 30}, {"SteerAngleFast", 6}, {"TopSpeed", 20}})});
  drive(0, 1);
  seconds(1);
  EXPECT_NEAR(car_drive().Steering(), 30, 0.5f);
  drive(1, 0);
  seconds(8);
  drive(1, 1);
  seconds(1);
  EXPECT_LT(car_drive().Steering(), 10);
}

TEST_F(CarDriving, BrakePedalStopsTheCarThenBacksIt) {
  start({floor(), car({0, 0.7f, 0}, {{"ReverseTopSpeed", 5}})});
  drive(1);
  seconds(3);
  const float moving = car_drive().Speed();
  ASSERT_GT(moving, 8);
  drive(-1);
  seconds(0.5f);
  EXPECT_LT(car_drive().Speed(), moving - 2);
  EXPECT_GT(car_drive().Speed(), 0);
  const float z_braked = car_object().position().z;
  seconds(6);
  EXPECT_LT(car_drive().Speed(), -3);
  EXPECT_GT(car_drive().Speed(), -5.5f);
  EXPECT_LT(car_object().position().z, z_braked);
}

TEST_F(CarDriving, HandbrakeSlowsTheCarFasterThanRollingOn) {
  const auto speed_after_release = [&](bool handbrake) {
    start({floor(), car({0, 0.7f, 0})});
    drive(1);
    seconds(3);
    drive(0, 0, handbrake);
    seconds(1);
    return car_drive().Speed();
  };
  const float rolling = speed_after_release(false);
  const float braked = speed_after_release(true);
  EXPECT_LT(braked, rolling - 2);
  EXPECT_GT(rolling, 8);
}

TEST_F(CarDriving, WheelChildrenRollForwardWithTheCar) {
  start({floor(), car({0, 0.7f, 0})});
  SceneObject rear;
  for (const SceneObject& c : car_object().children())
    if (c.name() == "wheel-rear-right") rear = c;
  const Vec3 before = rear.local_rotation() * Vec3::forward();
  drive(1);
  frames(3);
  // A few centimetres rolled: the top of the wheel leans forward.
  const Vec3 after = rear.local_rotation() * Vec3::forward();
  EXPECT_GT(before.z - after.z, 0) << "wheel did not turn";
  EXPECT_LT(after.y, before.y);
}

TEST_F(CarDriving, WheelsRollOverTriggerZonesAsIfTheyWereNotThere) {
  start({floor(), obj("zone", {0, 0.5f, 0}, {{"collider", box({6, 1, 8}, true)}}), car({0, 0.7f, 0})});
  seconds(1);
  EXPECT_NEAR(car_object().position().y, 0.65f, 0.05f);
}

TEST_F(CarDriving, BodyCollisionsStillReachTheCar) {
  // The chassis is the car's own body: a wall ahead stops it and is heard.
  // (The physics fixture registers the listener already.)
  Json c = car({0, 0.7f, 0});
  c["components"].push_back(physics_test::listener());
  start({floor(), obj("wall", {0, 1, 15}, {{"collider", box({10, 2, 1})}}), c});
  drive(1);
  seconds(4);
  EXPECT_EQ(count("car collide wall"), 1);
  EXPECT_LT(car_object().position().z, 13);
}

}  // namespace
}  // namespace zd::drive_test
