#pragma once
// What the autopilot needs from a running level, read the way a player
// would see it: the course's driving line, the car's own place and speed,
// and what solid lies ahead of it.
#include <vector>

#include "app/autopilot.hpp"
#include "platform/object.hpp"

namespace zd {

class Engine;
class CarDrive;
class DrivingLine;

std::vector<PathPoint> path_of(const DrivingLine& line);

// The car flattened onto the ground.
CarView car_view(const SceneObject& car, const CarDrive& drive);

// Traffic, barriers, parked cars and cones the car's casts find ahead, as
// the world points where the casts met them.
void look_ahead_points(Engine& e, const CarView& car, SceneObject self, std::vector<Vec3>& out);

}  // namespace zd
