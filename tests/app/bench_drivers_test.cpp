// The frame-time benchmark's scripted people really play: the autopilot
// takes level 1's car along its course, the garage tour turns through cars.
#include <gtest/gtest.h>

#include <set>

#include "app/bench_drivers.hpp"
#include "app/components.hpp"
#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "garage/CarSelectNew.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

struct Scene {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  explicit Scene(const std::string& name) {
    register_all_components(types);
    engine = std::make_unique<Engine>(types, GameData::load(ZD_GAME_DIR), testing::test_parts());
    // As after a first visit: the level goes straight to its count-down.
    engine->store().set_int("scenchang", 1);
    const auto failure = engine->load_scene_now(name);
    EXPECT_FALSE(failure) << failure->message;
  }
  // Frames of the engine's own length, each with the driver's input.
  void play(const BenchDriver& driver, double seconds) {
    const double frame = engine->config().frame;
    for (double t = 0; t < seconds; t += frame) {
      driver(*engine, t);
      engine->run_frame();
    }
  }
};

TEST(BenchDrivers, TheAutopilotDrivesLevelOnesCarAway) {
  Scene s("level1");
  s.engine->run_frame();
  const SceneObject car = s.engine->services().scenes().find_with_tag("Player");
  ASSERT_TRUE(car);
  const Vec3 start = car.position();
  s.play(autopilot_driver(), 12);
  EXPECT_GT(distance(start, car.position()), 20.0f);
  EXPECT_FALSE(s.engine->services().scenes().find_with_tag("finish"));
}

TEST(BenchDrivers, TheGarageTourTurnsThroughTheCars) {
  Scene s("garage");
  auto* selector = s.engine->services().scenes().find_component<CarSelectNew>();
  ASSERT_NE(selector, nullptr);
  std::set<int32_t> seen;
  const BenchDriver tour = garage_tour();
  const double frame = s.engine->config().frame;
  for (double t = 0; t < 8; t += frame) {
    tour(*s.engine, t);
    s.engine->run_frame();
    seen.insert(selector->ID);
  }
  EXPECT_GE(seen.size(), 3u);
  EXPECT_EQ(s.engine->scene_name(), "garage");
}

}  // namespace
}  // namespace zd
