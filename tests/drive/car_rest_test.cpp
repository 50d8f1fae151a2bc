// A car left standing goes to sleep in the physics, and must lose nothing
// by it: the zone it stands in hears it every step, and a pedal, a move by
// code or a car running into it brings it back to life.
#include <btBulletDynamicsCommon.h>

#include "drive/car_fixture.hpp"

namespace zd::drive_test {
namespace {

using physics_test::driver;
using physics_test::kinematic;
using physics_test::listener;

class CarAtRest : public CarTest {
 protected:
  bool asleep() {
    auto& bullet = dynamic_cast<BulletPhysics&>(physics());
    const btRigidBody* body = bullet.rigid_body_of(car_object());
    EXPECT_TRUE(body);
    return body && !body->isActive();
  }
  static Json zone() {
    return obj("zone", {0, 1, 0}, {{"collider", box({8, 2, 10}, true)}, {"components", {listener()}}});
  }
};

TEST_F(CarAtRest, StandingInAZoneItSleepsAndTheZoneHearsItEveryStep) {
  start({floor(), zone(), car({0, 0.7f, 0})});
  seconds(10);
  EXPECT_TRUE(asleep());
  EXPECT_EQ(count("zone enter car"), 1);
  EXPECT_EQ(count("zone stay car"), 500);
  EXPECT_EQ(count("zone exit"), 0);
  EXPECT_NEAR(car_object().position().y, 0.65f, 0.05f);
  EXPECT_TRUE(car_drive().Grounded());
}

TEST_F(CarAtRest, TheGasWakesItAndItDrivesOutOfTheZone) {
  start({floor(), zone(), car({0, 0.7f, 0})});
  seconds(6);
  ASSERT_TRUE(asleep());
  drive(1);
  seconds(3);
  EXPECT_FALSE(asleep());
  EXPECT_GT(car_drive().Speed(), 3);
  EXPECT_GT(car_object().position().z, 8);
  EXPECT_EQ(count("zone exit car"), 1);
}

TEST_F(CarAtRest, SteeringAloneWakesItToTurnTheWheels) {
  start({floor(), car({0, 0.7f, 0})});
  seconds(6);
  ASSERT_TRUE(asleep());
  drive(0, 1);
  seconds(1);
  EXPECT_GT(car_drive().Steering(), 10);
  const SceneObject front = named("wheel-front-left");
  EXPECT_GT((front.local_rotation() * Vec3::forward()).x, 0.15f);
}

TEST_F(CarAtRest, PutSomewhereElseByCodeItFallsAndLands) {
  start({floor(), car({0, 0.7f, 0})});
  seconds(6);
  ASSERT_TRUE(asleep());
  car_object().set_position({20, 3, 0});
  frames(2);
  EXPECT_FALSE(asleep());
  EXPECT_LT(car_object().position().y, 3);
  seconds(3);
  EXPECT_NEAR(car_object().position().x, 20, 0.05f);
  EXPECT_NEAR(car_object().position().y, 0.65f, 0.05f);
  EXPECT_TRUE(car_drive().Grounded());
}

TEST_F(CarAtRest, TrafficRunningIntoItPushesItAndIsHeard) {
  Json c = car({0, 0.7f, 0});
  c["components"].push_back(listener());
  const Json traffic = obj("traffic", {0, 0.8f, 30},
                           {{"collider", box({2, 1.4f, 4})}, {"body", kinematic()},
                            {"components", {driver({0, 0, -6})}}});
  start({floor(), traffic, c});
  // Asleep well before the traffic car arrives (about five seconds away).
  seconds(3);
  ASSERT_TRUE(asleep());
  seconds(5);
  EXPECT_EQ(count("car collide traffic"), 1);
  EXPECT_LT(car_object().position().z, -1);
}

}  // namespace
}  // namespace zd::drive_test
