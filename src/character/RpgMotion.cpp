/*
 * Moves a character in fixed steps: axis input or a picked destination becomes a turn and a
 * velocity, which the physics mover carries out. Contacts come back through on_hit, which decides
 * whether the character is grounded. That state decides in turn whether the next step takes its
 * velocity from input or lets the old one run on under gravity. On the ground, the distance really
 * covered since the last step selects the clip and its playback speed. attach must run first,
 * since the step relies on the objects it stores.
 */
#include "character/RpgMotion.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zd {

namespace {

// Both axes held: the diagonal is kept as fast as a straight line.
constexpr float kDiagonal = 0.7071f;
// Above this many units per step the character runs rather than walks.
constexpr float kRunThreshold = 0.07f;
constexpr float kGroundProbe = 0.2f;
constexpr float kArrived = 0.1f;
// Compared with squared lengths, so it stands for a distance of 0.00001.
constexpr float kSameSquaredDistance = 1e-10f;
constexpr float kFlatNormal = 0.00001f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The shortest decimal text that reads back as the same 32-bit float.
std::string float_text(float v) {
  std::array<char, 32> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), r.ptr);
}

}  // namespace

void RpgMotion::attach() {
  _t = object();
  _controller = object();
  _animator = CompRef<SimpleRpgAnimator>(object());
  // The mover gets its copy of slopeLimit here, while on_hit reads the field itself at each
  // contact.
  if (MoverPart* mover = _controller.part<MoverPart>()) mover->slope_limit = slopeLimit;
}

void RpgMotion::pick_destination(Vec2 screen_point) {
  Input& in = services().input();
  Physics& physics = services().physics();
  const auto ray = physics.screen_point_to_ray(
      screen_point, {static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())});
  if (!ray) return;
  // Hits without a listed tag are passed over, even when they come first. If none qualifies, the
  // previous destination stands.
  for (const PhysicsHit& hit : physics.raycast_all(ray->origin, ray->direction, kUnlimited, kDefaultLayers)) {
    const bool clickable = std::find(clickableTags.begin(), clickableTags.end(), hit.object.tag()) !=
                           clickableTags.end();
    if (!clickable) continue;
    _wanted_position = hit.point;
    // Stored so that the first walking step has a distance to compare with; a stale, smaller value
    // would make the new point look already passed.
    _last_distance = distance(_t.position(), hit.point);
    return;
  }
}

void RpgMotion::hand_over_speed() {
  if (SimpleRpgAnimator* animator = _animator.get()) animator->SetSpeed(_animation_speed);
}

void RpgMotion::set_action(const char* clip) {
  if (SimpleRpgAnimator* animator = _animator.get()) animator->set_Action(clip);
}

void RpgMotion::on_physics_step() {
  Input& in = services().input();
  const float dt = services().time().fixed_delta_time();

  // choose_clip replaces this on the ground; in the air it stays, so the jump and fall clips get
  // normal speed.
  _animation_speed = 1;
  // From the inputs the previous step left, before this step reads new ones.
  const float a = (_input_x != 0 && _input_y != 0) ? kDiagonal : 1.0f;
  read_axes();

  if (_autorun) {
    if (_input_y != 0) _autorun = false;
    else _input_y = 1;
  }

  // Without mouse button 1, sideways input turns the character and is then cleared so that it does
  // not also move it sideways. With turnSpeed 6, full input turns 3 degrees per step. With the
  // button held, the input survives and becomes strafing.
  if (!in.mouse_button(1) && _input_x != 0) {
    const float degrees = _input_x * turnSpeed * 0.5f;
    _t.set_rotation(_t.rotation() * Quat::angle_axis(degrees, Vec3::up()));
    _rotation = _input_x;
    _input_x = 0;
  } else {
    _rotation = 0;
  }

  _speed = _input_y < 0 ? backpedalSpeed : (_running ? runSpeed : walkSpeed);

  // A destination is pending while it differs from the last one finished; walk_to_destination ends
  // the walk by making the two equal.
  if (clickToMove && (_wanted_position - _last_wanted_position).sqr_length() >= kSameSquaredDistance)
    walk_to_destination();

  const bool grounded = _grounded;
  if (grounded) {
    // The downward part presses the character onto the ground as it moves: antiBunny 0.75 at speed
    // 6 gives 4.5 units per second.
    _velocity = _t.rotation() * Vec3{a * _input_x, -antiBunny, a * _input_y} * _speed;
    const Vec3 here = _t.position();
    _move_speed = distance(_last_position, here);
    _last_position = here;
    choose_clip();
    if (!services().physics().raycast(here, {0, -1, 0}, kGroundProbe, kDefaultLayers)) _grounded = false;
  } else {
    set_action(_velocity.y > 0 ? "jump" : "fall");
    // Keeps the highest point reached in the air, so a fall is measured from the top of the arc
    // and not from the ledge.
    _fall_start = std::max(_fall_start, _t.position().y);
  }

  // Velocity is in units per second, so dt appears twice: once for the change by gravity, once for
  // the displacement. With gravity 20 and a step of 0.02, each step takes 0.4 off the vertical
  // speed.
  _velocity.y -= gravity * dt;
  services().physics().move(_controller, _velocity * dt, [this](const PhysicsHit& hit) { on_hit(hit); });
}

void RpgMotion::walk_to_destination() {
  const Vec3 here = _t.position();
  const float d = distance(here, _wanted_position);
  // Passed the point, or close enough: the destination is done.
  bool done = d > _last_distance;
  if (!done) {
    _last_distance = d;
    done = d < kArrived;
  }
  if (done) {
    _last_wanted_position = _wanted_position;
    _input_y = 0;
    return;
  }
  const Vec3 facing{_wanted_position.x - here.x, 0, _wanted_position.z - here.z};
  // Straight above or below the point there is no heading to face.
  if (facing.sqr_length() > kSameSquaredDistance) _t.set_rotation(Quat::look_rotation(facing));
  // Full input from 2 units away, then less in proportion: 0.5 at 1 unit. The character slows down
  // before it arrives.
  _input_y = clamp01(d * 0.5f);
}

void RpgMotion::choose_clip() {
  const bool strafing = services().input().mouse_button(1) && _input_x != 0;
  // _move_speed is in units per step, so covering 0.05 plays the walk clip at 0.05 * 13 + 1 =
  // 1.65.
  const float walk = _move_speed * 13 + 1;
  const char* clip = "idle";
  float speed = 1;
  // Judged by movement, not by input, so a character held by a wall does not run on the spot. With
  // a step of 0.02, speed 6 covers 0.12 and runs, while speed 3 covers 0.06 and walks.
  if (_move_speed > kRunThreshold) {
    if (strafing && _input_x < 0) clip = _input_y > 0 ? "run_strafe_left_45" : "run_strafe_left_90";
    else if (strafing) clip = _input_y > 0 ? "run_strafe_right_45" : "run_strafe_right_90";
    else clip = "run";
  } else if (_move_speed > 0) {
    speed = walk;
    // Backward diagonals play the other side's forward diagonal in reverse.
    if (strafing && _input_x < 0) {
      if (_input_y > 0) clip = "walk_strafe_left_45";
      else if (_input_y == 0) clip = "walk_strafe_left_90";
      else clip = "walk_strafe_right_45", speed = -walk;
    } else if (strafing) {
      if (_input_y > 0) clip = "walk_strafe_right_45";
      else if (_input_y == 0) clip = "walk_strafe_right_90";
      else clip = "walk_strafe_left_45", speed = -walk;
    } else {
      clip = "walk";
      if (_input_y < 0) speed = -walk;
    }
  } else if (_rotation < 0) {
    clip = "shimmy_left";
  } else if (_rotation > 0) {
    clip = "shimmy_right";
  }
  _animation_speed = speed;
  set_action(clip);
}

void RpgMotion::on_hit(const PhysicsHit& hit) {
  const Vec3 n = hit.normal;
  const float height = _t.position().y;
  // With slopeLimit 55, a contact counts as ground from a normal y of about 0.612 upward, since
  // 0.612 * 90 is just over 55.
  if (n.y * 90 >= slopeLimit) {
    // Only the part beyond the threshold is reported: a fall from 30 to 12 with fallThreshold 10
    // gives 20 - 12 = 8.
    if (height < _fall_start - fallThreshold) FallingDamage((_fall_start - fallThreshold) - height);
    // Restarting the measure at each ground contact keeps a long walk downhill from adding up to a
    // fall.
    _fall_start = height;
    _grounded = true;
    _velocity.y = 0;
    return;
  }
  if (_grounded) _velocity = {};
  if (_velocity.y > 0) {
    _velocity.y = 0;
  } else {
    const Vec3 flat{n.x, 0, n.z};
    const float length = flat.length();
    // Dividing by length makes the push one unit per second whatever the tilt; a nearly vertical
    // normal has no sideways direction and would divide by almost zero.
    if (length > kFlatNormal) {
      _velocity.x += n.x / length;
      _velocity.z += n.z / length;
    }
  }
  _grounded = false;
}

void RpgMotion::FallingDamage(float fall_distance) {
  services().log().info("Fell " + float_text(fall_distance) + " units.");
}

}  // namespace zd
