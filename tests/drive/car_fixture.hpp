/*
 * Builds a floor and a car as scene data and steers the car through input states. A test passes
 * the data to start, sets the pedals with drive, lets time run with seconds, then reads the car's
 * component or object.
 */
#pragma once
// A flat floor and a car with four wheel children, as the car prefabs
// have them, driven through the input service.
#include "drive/CarDrive.hpp"
#include "drive/register.hpp"
#include "engine/devices.hpp"
#include "engine/physics_fixture.hpp"
#include "play/register.hpp"

namespace zd::drive_test {

using physics_test::box;
using physics_test::obj;

class CarTest : public physics_test::PhysicsTest {
 protected:
  CarTest() {
    register_drive(types);
    register_play(types);
  }

  // A wheel 0.7 across has radius 0.35; centred 0.35 below the car's origin, its bottom is 0.7
  // below, hence the tests' starting height.
  static Json wheel(const std::string& name, float x, float z) {
    return obj(name, {x, -0.35f, z}, {{"rotation", {0, 0, 90}}, {"scale", {0.7, 0.3, 0.7}}});
  }
  static Json car(Vec3 at, Json fields = Json::object(), float yaw = 0) {
    return obj("car", at,
               {{"tag", "Player"},
                {"rotation", {0, yaw, 0}},
                {"collider", box({2, 1.2f, 4.4f})},
                {"body", {{"mass", 1200}}},
                {"components", {{{"type", "CarDrive"}, {"fields", fields}}}},
                {"children",
                 {wheel("wheel-front-left", -0.95f, 1.4f), wheel("wheel-front-right", 0.95f, 1.4f),
                  wheel("wheel-rear-left", -0.95f, -1.4f), wheel("wheel-rear-right", 0.95f, -1.4f)}}});
  }
  // One unit thick and centred at -0.5, so its top is at y = 0.
  static Json floor() { return obj("floor", {0, -0.5f, 0}, {{"collider", box({2000, 1, 2000})}}); }

  // Replaces the whole input state: drive(1) also centres the steering and releases the handbrake.
  void drive(float vertical, float horizontal = 0, bool handbrake = false) {
    InputState s;
    s.axes["Vertical"] = vertical;
    s.axes["Horizontal"] = horizontal;
    if (handbrake) s.held.insert("Handbrake");
    engine->devices().input.set_state(s);
  }
  // Frames last 0.02 s; adding 0.5 rounds to the nearest count, so 1.5 s gives 75.
  void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }
  // Looked up on each call, so it stays right after a second start.
  CarDrive& car_drive() { return *named("car").get_component<CarDrive>(); }
  SceneObject car_object() { return named("car"); }
};

}  // namespace zd::drive_test
