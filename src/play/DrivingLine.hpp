#pragma once
// The line a computer driver takes through a level, as racing games give
// their drivers: waypoints in driving order, each with the speed to hold
// there and whether the car travels forwards or backwards to reach it (the
// way into a bay that has to be reversed into). It does nothing on its own;
// the autopilot reads it.
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

enum class TravelDirection { forward, reverse };

template <>
struct EnumNames<TravelDirection> {
  static constexpr std::pair<const char*, int> values[] = {{"forward", 0}, {"reverse", 1}};
};

struct DrivingWaypoint {
  Vec3 position;
  float speed = 5;  // metres per second
  TravelDirection direction = TravelDirection::forward;
};

template <>
struct Codec<DrivingWaypoint> {
  static void decode(const Json& j, DrivingWaypoint& v, Resolver& r);
  static Json encode(const DrivingWaypoint& v, Resolver& r);
};

class DrivingLine : public Component {
 public:
  std::vector<DrivingWaypoint> waypoints;
  float width = 4;  // room to either side of the line, metres

  static void describe(TypeBuilder<DrivingLine>& t);

  void on_start() override;
};

}  // namespace zd
