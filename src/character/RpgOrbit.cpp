/*
 * Keeps an orbit camera's angles and distance and places the camera from them. _input_rotation
 * holds yaw in x and pitch in y, in degrees; drag and rest change it and derive _rotation, while
 * originRotation is the direction rest swings back to. follow eases distance toward
 * _wanted_distance, lets the collision style act, and then sets the position. see_through and
 * fade_back share the two material lists, one fading obstacles out and the other bringing them
 * back. rest and follow use target unchecked, so callers test it first.
 */
#include "character/RpgOrbit.hpp"

#include <algorithm>
#include <string>

#include "platform/physics.hpp"

namespace zd {

namespace {

// The RPG line reaches this far beyond the wanted distance, and the camera
// stops this far in front of what it hits.
constexpr float kCollisionMargin = 0.2f;
constexpr float kZeroLength = 0.00001f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool contains(const std::vector<MaterialRef>& list, const MaterialRef& m) {
  return std::find(list.begin(), list.end(), m) != list.end();
}

}  // namespace

void RpgOrbit::start_orbit(const char* class_name) {
  _t = object();
  _input_rotation = originRotation;
  _wanted_distance = distance;
  if (!target) services().log().warning(std::string(class_name) + ": No initial target set");
}

void RpgOrbit::fade_own_model() {
  // Opacity runs from 0 at fadeDistance to 1 one unit further out: with fadeDistance 1.5, a
  // distance of 2 gives 0.5. With fading off, 1 is still written, which undoes an earlier fade.
  const float alpha = fadeObjects ? clamp01(distance - fadeDistance) : 1.0f;
  for (const PartRef<Renderer>& entry : objectsToFade) {
    Renderer* renderer = entry.get();
    if (!renderer) continue;
    for (const MaterialRef& m : renderer->materials())
      if (m) m->color.a = alpha;
  }
}

void RpgOrbit::fade_back() {
  const float fraction = clamp01(services().time().delta_time() * collisionFadeSpeed);
  for (auto it = _faded_mats.begin(); it != _faded_mats.end(); ++it) {
    const MaterialRef& m = *it;
    if (!m || contains(_current_faded_mats, m)) continue;
    if (m->color.a == 1.0f) {
      // One material leaves per frame.
      _faded_mats.erase(it);
      // Returning at once also matters because erase has invalidated both the iterator and the
      // reference m.
      return;
    }
    m->color.a = m->color.a + (1 - m->color.a) * fraction;
  }
}

void RpgOrbit::limit_wanted_distance() {
  _wanted_distance = std::clamp(_wanted_distance, minDistance, maxDistance);
}

// With a resting yaw of 170 and a current yaw of -170, the difference is -340, so the current yaw
// becomes 190 and the way back is 20 degrees instead of 340.
void RpgOrbit::ClampRotation() {
  if (originRotation.x < -180) originRotation.x += 360;
  else if (originRotation.x > 180) originRotation.x -= 360;
  const float d = _input_rotation.x - originRotation.x;
  if (d < -180) _input_rotation.x += 360;
  else if (d > 180) _input_rotation.x -= 360;
}

void RpgOrbit::rest() {
  if (stayBehindTarget) {
    originRotation.x = target.rotation().to_euler().y;
    ClampRotation();
  }
  if (returnToOrigin) {
    // Covers a share of the remaining angle: smoothing 3 with a step of 0.02 gives 6 percent per
    // step. The clamp keeps a long step from overshooting.
    const float fraction = clamp01(returnSmoothing * services().time().fixed_delta_time());
    _input_rotation = _input_rotation + (originRotation - _input_rotation) * fraction;
  }
  _rotation = Quat::euler(_input_rotation.y, _input_rotation.x, 0);
}

void RpgOrbit::drag(float dx, float dy, bool sets_rest) {
  _input_rotation.x += invertX ? -dx * sensitivity.x : dx * sensitivity.x;
  ClampRotation();
  _input_rotation.y += invertY ? dy * sensitivity.y : -dy * sensitivity.y;
  _input_rotation.y = std::clamp(_input_rotation.y, minAngle, maxAngle);
  _rotation = Quat::euler(_input_rotation.y, _input_rotation.x, 0);
  if (!sets_rest) return;
  if (rotateObjects) {
    const Quat heading = Quat::euler(0, _input_rotation.x, 0);
    for (const SceneObject& o : objectsToRotate)
      if (o) o.set_rotation(heading);
  }
  // The second clamp brings both yaws back into range together: at 185 the resting yaw wraps to
  // -175, the difference becomes 360, and the current yaw follows to -175.
  originRotation = _input_rotation;
  ClampRotation();
}

void RpgOrbit::follow() {
  const float step = services().time().fixed_delta_time();
  // With a step of 0.02 and zoomSmoothing 16, the share is 0.32, so going from 5 toward 10 gives
  // 6.6 after one step.
  distance = std::clamp(distance + (_wanted_distance - distance) * clamp01(step * zoomSmoothing), minDistance,
                        maxDistance);
  // Runs after the smoothing because pull_in overwrites distance; the shortened value then applies
  // in this same step, without easing.
  if (collisionStyle == CameraCollisionStyle::RPG) pull_in();
  else if (collisionStyle == CameraCollisionStyle::TopDown) see_through();
  const Vec3 lift{0, targetOffset.y, 0};
  // The sideways offset turns with the camera, while the lift is added unrotated so that pitch
  // does not tilt it.
  _t.set_position(target.position() + _rotation * Vec3{targetOffset.x, 0, -distance} + lift);
  _t.set_rotation(_rotation);
}

void RpgOrbit::pull_in() {
  const Vec3 base = target.position() + Vec3{0, targetOffset.y, 0};
  const Vec3 pivot = base + _rotation * Vec3{targetOffset.x, 0, 0};
  // Measured from the wanted distance, so the camera glides back out once the obstacle clears.
  const Vec3 far = base + _rotation * Vec3{targetOffset.x, 0, -(_wanted_distance + kCollisionMargin)};
  // With a wanted distance of 5 the line reaches 5.2; an obstacle 3 units from the pivot sets
  // distance to 2.8.
  if (const auto hit = services().physics().linecast(pivot, far, collisionLayers))
    distance = zd::distance(pivot, hit->point) - kCollisionMargin;
}

void RpgOrbit::see_through() {
  const Vec3 origin = target.position();
  // This is still the camera position of the previous step, since follow sets the new one
  // afterwards.
  const Vec3 toward = _t.position() - origin;
  const float length = toward.length();
  std::vector<PhysicsHit> hits;
  // A camera standing on the target has no direction to look along.
  if (length > kZeroLength)
    hits = services().physics().raycast_all(origin, toward / length, maxDistance, collisionLayers);
  // Emptied even when nothing is hit, because fade_back leaves materials in this list alone and
  // could not restore them otherwise.
  _current_faded_mats.clear();
  const float fraction = clamp01(services().time().fixed_delta_time() * collisionFadeSpeed);
  for (const PhysicsHit& hit : hits) {
    Renderer* renderer = hit.object.part<Renderer>();
    if (!renderer) continue;
    for (const MaterialRef& m : renderer->materials()) {
      if (!m) continue;
      _current_faded_mats.push_back(m);
      m->color.a = m->color.a + (collisionAlpha - m->color.a) * fraction;
      // Listed once, and kept after the obstacle leaves the ray, so fade_back can still find the
      // material and restore it.
      if (!contains(_faded_mats, m)) _faded_mats.push_back(m);
    }
  }
}

}  // namespace zd
