// Waypoints of a driving line come from scene data written by hand and by
// the course generator; a wrong one must be refused with a reason, never
// read as a default that sends the computer driver the wrong way.
#include <gtest/gtest.h>

#include "platform/codecs.hpp"
#include "play/DrivingLine.hpp"

namespace zd {
namespace {

DrivingWaypoint decode(const char* text) {
  NoReferences refs;
  DrivingWaypoint w;
  Codec<DrivingWaypoint>::decode(Json::parse(text), w, refs);
  return w;
}

TEST(DrivingWaypoint, ReadsPositionSpeedAndDirection) {
  const DrivingWaypoint w = decode(R"({"position": [1, 0.5, -3], "speed": 2.5, "direction": "reverse"})");
  EXPECT_EQ(w.position, (Vec3{1, 0.5f, -3}));
  EXPECT_FLOAT_EQ(w.speed, 2.5f);
  EXPECT_EQ(w.direction, TravelDirection::reverse);
}

TEST(DrivingWaypoint, DefaultsToForwardAtTheComponentsSpeed) {
  const DrivingWaypoint w = decode(R"({"position": [0, 0, 4]})");
  EXPECT_EQ(w.direction, TravelDirection::forward);
  EXPECT_FLOAT_EQ(w.speed, 5.0f);
}

TEST(DrivingWaypoint, RefusesWhatCannotBeDriven) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"speed": 3})", "needs a position"},
      {R"({"position": [0, 0, 1], "speed": 0})", "speed must be above 0"},
      {R"({"position": [0, 0, 1], "speed": -2})", "speed must be above 0"},
      {R"({"position": [0, 0, 1], "direction": "sideways"})", "sideways"},
      {R"({"position": [0, 0, 1], "direction": 7})", "forward or reverse"},
      {R"({"position": [0, 0, 1], "sped": 3})", "no member sped"},
      {R"([0, 0, 1])", "a waypoint is"},
  };
  for (const auto& c : cases) {
    try {
      decode(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

TEST(DrivingWaypoint, WritesWhatItReads) {
  NoReferences refs;
  const DrivingWaypoint w = decode(R"({"position": [2, 0, 3], "speed": 1.5, "direction": "reverse"})");
  const Json j = Codec<DrivingWaypoint>::encode(w, refs);
  EXPECT_EQ(j["direction"], "reverse");
  EXPECT_EQ(j["position"], Json::array({2.0f, 0.0f, 3.0f}));
  EXPECT_FLOAT_EQ(j["speed"].get<float>(), 1.5f);
}

}  // namespace
}  // namespace zd
