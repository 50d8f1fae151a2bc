/*
 * Translates waypoints between scene data and DrivingWaypoint, and registers the line's fields.
 * Decoding is strict and throws DataError on malformed entries, whereas a line that is too short
 * only logs a warning at start.
 */
#include "play/DrivingLine.hpp"
#include "platform/type_builder.hpp"

#include <cmath>
#include <string>

namespace zd {

void Codec<DrivingWaypoint>::decode(const Json& j, DrivingWaypoint& v, Resolver& r) {
  if (!j.is_object()) throw DataError("a waypoint is {\"position\": [x, y, z], \"speed\": S, \"direction\": ...}, got " +
                                      describe_json(j));
  // Without this check a misspelt optional member would be ignored and its default used unnoticed.
  for (const auto& [key, value] : j.items())
    if (key != "position" && key != "speed" && key != "direction")
      throw DataError("a waypoint has no member " + key);
  if (!j.contains("position")) throw DataError("a waypoint needs a position");
  // Filled locally and assigned last, so a throw leaves the caller's waypoint unchanged; omitted
  // members keep the struct's defaults.
  DrivingWaypoint w;
  Codec<Vec3>::decode(j["position"], w.position, r);
  if (j.contains("speed")) {
    Codec<float>::decode(j["speed"], w.speed, r);
    // The isfinite test is needed for NaN, which would pass the comparison with 0.
    if (!std::isfinite(w.speed) || w.speed <= 0) throw DataError("a waypoint's speed must be above 0");
  }
  if (j.contains("direction")) Codec<TravelDirection>::decode(j["direction"], w.direction, r);
  if (w.direction != TravelDirection::forward && w.direction != TravelDirection::reverse)
    throw DataError("a waypoint's direction is forward or reverse");
  v = w;
}

// Writes all three members, defaults included, so the result decodes again without relying on
// them.
Json Codec<DrivingWaypoint>::encode(const DrivingWaypoint& v, Resolver& r) {
  return Json{{"position", Codec<Vec3>::encode(v.position, r)},
              {"speed", v.speed},
              {"direction", v.direction == TravelDirection::reverse ? "reverse" : "forward"}};
}

void DrivingLine::describe(TypeBuilder<DrivingLine>& t) {
  t.summary("The line a computer driver takes through a level: waypoints in driving order, each with the speed to hold there and whether the car travels forwards or backwards to reach it. It does nothing on its own; the autopilot reads it.");
  t.field("waypoints", &DrivingLine::waypoints).doc("the line's points in driving order, each {\"position\": [x, y, z], \"speed\": metres per second, \"direction\": \"forward\" or \"reverse\"}");
  t.field("width", &DrivingLine::width).doc("how far either side of the line the driver may stray, metres");
}

void DrivingLine::on_start() {
  if (waypoints.size() < 2)
    services().log().warning("DrivingLine on " + object().name() + " has fewer than two waypoints");
}

}  // namespace zd
