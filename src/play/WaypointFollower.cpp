/*
 * Moves the object by spending a distance budget on each physics step, carrying what is left past
 * a waypoint into the next segment. `next_` is the index of the waypoint ahead.
 */
#include "play/WaypointFollower.hpp"
#include "platform/type_builder.hpp"

#include <cmath>

namespace zd {

void WaypointFollower::describe(TypeBuilder<WaypointFollower>& t) {
  t.summary("Drives an object (a traffic car) along a lane of waypoints at a steady speed, facing where it goes; at the last waypoint it starts the lane again from the first.");
  t.field("waypoints", &WaypointFollower::waypoints).doc("the lane, in driving order");
  t.field("speed", &WaypointFollower::speed).doc("metres per second along the lane");
}

void WaypointFollower::on_start() {
  if (waypoints.size() < 2) {
    services().log().warning("WaypointFollower on " + object().name() + " needs at least two waypoints");
    return;
  }
  place_at_start();
}

// Needs at least two waypoints, which both callers check first. Coinciding points give no heading,
// so the rotation is kept.
void WaypointFollower::place_at_start() {
  next_ = 1;
  object().set_position(waypoints[0]);
  const Vec3 heading = waypoints[1] - waypoints[0];
  if (heading.sqr_length() > 1e-6f) object().set_rotation(Quat::look_rotation(heading.normalized()));
}

void WaypointFollower::on_physics_step() {
  if (waypoints.size() < 2 || !(speed > 0) || !std::isfinite(speed)) return;
  float budget = speed * services().time().fixed_delta_time();
  Vec3 at = object().position();
  Vec3 heading = waypoints[next_] - at;
  // At speed 8 and a 0.02 s step the budget is 0.16 m; a waypoint 0.1 m ahead is reached and 0.06
  // m goes towards the next. Reaching the last one drops the remainder.
  while (budget > 0) {
    const Vec3 to = waypoints[next_] - at;
    const float d = to.length();
    if (d > budget) {
      heading = to;
      at += to * (budget / d);
      break;
    }
    at = waypoints[next_];
    budget -= d;
    if (++next_ == waypoints.size()) {
      place_at_start();
      return;
    }
    heading = waypoints[next_] - at;
  }
  object().set_position(at);
  if (heading.sqr_length() > 1e-6f) object().set_rotation(Quat::look_rotation(heading.normalized()));
}

}  // namespace zd
