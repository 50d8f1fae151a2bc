#include "drive/ChaseCamera.hpp"
#include "platform/type_builder.hpp"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

// Slower than this the car's own facing says where "behind" is: standing
// or backing, the camera stays behind its nose, not its travel.
constexpr float kHeadingSpeed = 2;

Vec3 flat_unit(Vec3 v) {
  const Vec3 f{v.x, 0, v.z};
  return f.sqr_length() > 1e-8f ? f.normalized() : Vec3{};
}

}  // namespace

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
  t.summary("The level's driving camera rig: follows the player's car from behind and above on a damped spring and aims ahead of it as it gets faster; finds the car again by its \"Player\" tag.");
  t.field("target", &ChaseCamera::target).doc("the car followed; found by the \"Player\" tag when unset or gone");
  t.field("distance", &ChaseCamera::distance).doc("metres behind the car");
  t.field("height", &ChaseCamera::height).doc("metres above the car");
  t.field("lookHeight", &ChaseCamera::lookHeight).doc("height above the car the camera aims at");
  t.field("lookAhead", &ChaseCamera::lookAhead).doc("seconds of the car's speed the aim point runs ahead");
  t.field("stiffness", &ChaseCamera::stiffness).doc("spring stiffness of the follow");
  t.field("damping", &ChaseCamera::damping).doc("spring damping of the follow");
  t.field("turnSpeed", &ChaseCamera::turnSpeed).doc("how fast the camera swings round behind a turning car");
}

void ChaseCamera::snap_to(const SceneObject& car) {
  followed_ = car;
  heading_ = flat_unit(car.forward());
  if (heading_.sqr_length() == 0) heading_ = Vec3::forward();
  velocity_ = {};
  car_velocity_ = {};
  last_car_position_ = car.position();
  object().set_position(car.position() - heading_ * distance + Vec3::up() * height);
  object().set_rotation(Quat::look_rotation(car.position() + Vec3::up() * lookHeight - object().position()));
}

void ChaseCamera::on_frame() {
  SceneObject car = target;
  // Searching the scene walks every object: the car followed is kept for as
  // long as it still drives as the player's, and looked for only once it
  // has gone, been switched off or handed the tag on.
  if (!car && followed_ && followed_.active_in_hierarchy() && followed_.compare_tag("Player")) car = followed_;
  if (!car) car = services().scenes().find_with_tag("Player");
  if (!car) return;
  if (car != followed_) {
    snap_to(car);
    return;
  }
  const float dt = services().time().delta_time();
  if (!(dt > 0)) return;
  const Vec3 at = car.position();
  car_velocity_ = (at - last_car_position_) / dt;
  last_car_position_ = at;

  const Vec3 travel = flat_unit(car_velocity_);
  const float dot_fwd = car_velocity_.x * car.forward().x + car_velocity_.z * car.forward().z;
  const Vec3 wanted =
      car_velocity_.sqr_length() > kHeadingSpeed * kHeadingSpeed && dot_fwd > 0 ? travel : flat_unit(car.forward());
  if (wanted.sqr_length() > 0) {
    const float k = std::clamp(turnSpeed * dt, 0.0f, 1.0f);
    const Vec3 blended = flat_unit(heading_ + (wanted - heading_) * k);
    if (blended.sqr_length() > 0) heading_ = blended;
  }

  const Vec3 place = at - heading_ * distance + Vec3::up() * height;
  const Vec3 pos = object().position();
  const Vec3 accel = (place - pos) * stiffness - velocity_ * damping;
  velocity_ += accel * dt;
  const Vec3 next = pos + velocity_ * dt;
  object().set_position(next);
  const Vec3 aim = at + Vec3::up() * lookHeight + car_velocity_ * lookAhead;
  if ((aim - next).sqr_length() > 1e-6f) object().set_rotation(Quat::look_rotation(aim - next));
}

}  // namespace zd
