/*
 * Turns touches into calls on the shared orbit routines. Each physics step with a target applies
 * the pinch, limits the wanted distance, drags or rests, and ends with follow, which places the
 * camera from the rotation and distance left by the steps before it. The frame callback changes
 * only material opacity.
 */
#include "character/MobileSimpleRpgCamera.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

// Reads entries 0 and 1 unchecked, so the caller must first make sure there are two touches.
bool any_in(const std::vector<Touch>& touches, TouchPhase phase) {
  return touches[0].phase == phase || touches[1].phase == phase;
}

float spread(const std::vector<Touch>& touches) {
  const Vec2 d = touches[0].position - touches[1].position;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

void MobileSimpleRpgCamera::describe(TypeBuilder<MobileSimpleRpgCamera>& t) {
  t.summary("The orbit camera driven by touch: one finger drags to turn, two fingers pinch to zoom.");
  describe_head(t);
  describe_angles_and_mats(t);
  t.field("_previous_distance", &MobileSimpleRpgCamera::_previous_distance);
  describe_tail(t);
}

void MobileSimpleRpgCamera::on_start() { start_orbit("MobileSimpleRpgCamera"); }

void MobileSimpleRpgCamera::on_frame() {
  if (target) fade_own_model();
  if (collisionStyle == CameraCollisionStyle::TopDown) fade_back();
}

void MobileSimpleRpgCamera::pinch() {
  const auto& touches = services().input().touches();
  if (touches.size() != 2) return;
  // A new finger only records the starting spread; measuring against the spread of an earlier
  // pinch would make the zoom jump.
  if (any_in(touches, TouchPhase::Began)) {
    _previous_distance = spread(touches);
  } else if (any_in(touches, TouchPhase::Moved)) {
    const float now = spread(touches);
    _wanted_distance -= (_previous_distance - now) * zoomSpeed;
    _previous_distance = now;
  }
}

void MobileSimpleRpgCamera::on_physics_step() {
  if (!target) return;
  if (_controllable) pinch();
  limit_wanted_distance();

  const auto& touches = services().input().touches();
  const bool dragging = allowRotation && !touches.empty() && touches[0].phase == TouchPhase::Moved;
  if (dragging) {
    // While two fingers pinch, the view turns but the resting direction stays.
    if (_controllable) drag(touches[0].delta.x, touches[0].delta.y, touches.size() == 1);
  } else if (touches.empty() || !_controllable) {
    // While in control, a finger held still reaches neither branch, so the view stays where the
    // drag left it until the touches end.
    rest();
  }

  follow();
}

}  // namespace zd
