/*
 * Turns a live level into plain values to steer by: path points from the driving line, the car's
 * place with a level heading, and points where a fan of rays meets enemies.
 */
#include "app/car_pilot.hpp"

#include <algorithm>
#include <cmath>

#include "drive/CarDrive.hpp"
#include "engine/engine.hpp"
#include "play/DrivingLine.hpp"

namespace zd {

namespace {
bool is_enemy(SceneObject o) {
  for (; o; o = o.parent())
    if (o.compare_tag("enemy")) return true;
  // The tag may sit on a parent, so a hit on a child part still counts.
  return false;
}
}  // namespace

std::vector<PathPoint> path_of(const DrivingLine& line) {
  std::vector<PathPoint> out;
  for (const auto& w : line.waypoints)
    out.push_back({w.position, w.speed, w.direction == TravelDirection::reverse});
  return out;
}

CarView car_view(const SceneObject& car, const CarDrive& drive) {
  const Vec3 f = car.forward();
  // A car pointing straight up or down has no ground heading, so it falls back to +z instead of
  // dividing by nearly zero.
  const float flat = std::hypot(f.x, f.z);
  return {car.position(), flat > 1e-3f ? Vec3{f.x / flat, 0, f.z / flat} : Vec3{0, 0, 1}, drive.Speed()};
}

void look_ahead_points(Engine& e, const CarView& car, SceneObject self, std::vector<Vec3>& out) {
  out.clear();
  Physics& physics = e.services().physics();
  const Vec3 fwd = car.forward;
  const Vec3 right{fwd.z, 0, -fwd.x};
  // At speed 20 this is 30 + 50 = 80.
  const float reach = 30 + std::max(car.speed, 0.0f) * 2.5f;
  for (int k = -6; k <= 6; ++k) {
    const float a = static_cast<float>(k) * 0.09f;
    const Vec3 dir = (fwd * std::cos(a) + right * std::sin(a)).normalized();
    const Vec3 from = car.position + Vec3{0, 0.1f, 0} + fwd * 2.6f;
    for (const PhysicsHit& h : physics.raycast_all(from, dir, reach, kDefaultLayers)) {
      if (h.object == self || !is_enemy(h.object)) continue;
      out.push_back(h.point);
      break;
    }
  }
}

}  // namespace zd
