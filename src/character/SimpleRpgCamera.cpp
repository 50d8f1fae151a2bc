/*
 * Turns mouse and zoom key state into an orbit around the target. The frame pass measures how long
 * each zoom key has been held and manages the cursor lock, while the physics step reads those
 * timers, changes the wanted distance, limits it, and then rests or drags before following.
 */
#include "character/SimpleRpgCamera.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void SimpleRpgCamera::describe(TypeBuilder<SimpleRpgCamera>& t) {
  t.summary("The orbit camera driven by mouse and keyboard: drag with either button to turn, scroll or the two zoom keys to zoom, the cursor locked while dragging.");
  describe_head(t);
  t.field("zoomInAlt", &SimpleRpgCamera::zoomInAlt);
  t.field("zoomOutAlt", &SimpleRpgCamera::zoomOutAlt);
  t.field("zoomAltDelay", &SimpleRpgCamera::zoomAltDelay);
  describe_angles_and_mats(t);
  t.field("_zoom_in_timer", &SimpleRpgCamera::_zoom_in_timer);
  t.field("_zoom_out_timer", &SimpleRpgCamera::_zoom_out_timer);
  describe_tail(t);
}

void SimpleRpgCamera::describe_cursor_lock(TypeBuilder<SimpleRpgCamera>& t) {
  t.field("lockCursor", &SimpleRpgCamera::lockCursor);
}

void SimpleRpgCamera::on_start() { start_orbit("SimpleRpgCamera"); }

void SimpleRpgCamera::on_frame() {
  Input& in = services().input();
  if (target) {
    fade_own_model();
    if (_controllable) {
      const float dt = services().time().delta_time();
      // Letting go sets the timer back to zero, so only an unbroken hold counts: with a delay of
      // 0.5 and frames of 0.2 s, the third frame reaches 0.6 and passes it.
      _zoom_in_timer = in.key(zoomInAlt) ? _zoom_in_timer + dt : 0;
      _zoom_out_timer = in.key(zoomOutAlt) ? _zoom_out_timer + dt : 0;
      if (lockCursor && (in.mouse_button(0) || in.mouse_button(1))) {
        const bool moved = in.axis("Mouse X") != 0 || in.axis("Mouse Y") != 0;
        // The lock waits for movement, so a plain click leaves the cursor free.
        if (moved && !in.cursor_locked()) in.set_cursor_locked(true);
        // While dragging, neither the release nor the fade back runs.
        return;
      }
    }
  }
  // Also reached when the target or control is lost in mid-drag, so the cursor does not stay
  // locked.
  if (in.cursor_locked()) in.set_cursor_locked(false);
  if (collisionStyle == CameraCollisionStyle::TopDown) fade_back();
}

// Each step is a fixed amount, not scaled by time, so a long hold zooms at the physics rate.
void SimpleRpgCamera::zoom() {
  const Input& in = services().input();
  const float wheel = in.axis("Mouse ScrollWheel");
  // Zooming out wins when both causes meet in one step.
  if (wheel < 0 || in.key_down(zoomOutAlt) || _zoom_out_timer > zoomAltDelay) _wanted_distance += zoomSpeed;
  else if (wheel > 0 || in.key_down(zoomInAlt) || _zoom_in_timer > zoomAltDelay) _wanted_distance -= zoomSpeed;
}

void SimpleRpgCamera::on_physics_step() {
  if (!target) return;
  if (_controllable) zoom();
  limit_wanted_distance();

  const Input& in = services().input();
  const bool held = in.mouse_button(0) || in.mouse_button(1);
  // A button held without control neither rests nor drags.
  if (!allowRotation || !held) rest();
  else if (_controllable) drag(in.axis("Mouse X"), in.axis("Mouse Y"), in.mouse_button(1));

  follow();
}

}  // namespace zd
