#pragma once
// Drives an object (a traffic car) along a lane of waypoints at a steady
// speed, facing where it goes. At the last waypoint it starts the lane again
// from the first, so a lane never needs a turn across the road.
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class WaypointFollower : public Component {
 public:
  std::vector<Vec3> waypoints;
  float speed = 8;  // metres per second of game time

  static void describe(TypeBuilder<WaypointFollower>& t);

  void on_start() override;
  void on_physics_step() override;

 private:
  size_t next_ = 1;
  void place_at_start();
};

}  // namespace zd
