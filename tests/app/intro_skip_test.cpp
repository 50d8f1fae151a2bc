// `--skip-intro`: the level's intro camera hands over at the start, once,
// the way its own timer would, and nothing is stored for later runs.
#include <gtest/gtest.h>

#include "app/components.hpp"
#include "app/intro_skip.hpp"
#include "engine/headless_kit.hpp"
#include "support/scratch.hpp"

namespace zd {
namespace {

class IntroSkip : public ::testing::Test {
 protected:
  IntroSkip() {
    register_all_components(types);
    data.dir = dir.path();
    data.build = {"level"};
    data.first = "level";
    data.scene_files["level"] = std::filesystem::path(ZD_TEST_DIR) / "scenarios/fixtures/play-start.json";
    HeadlessSetup setup;
    setup.seed = 1;
    engine = std::make_unique<Engine>(types, data, headless_parts(setup));
  }
  bool active(const std::string& id) { return engine->scene_context()->ids.at(id).active_self(); }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / 0.02); ++i) engine->run_frame();
  }
  testing::Scratch dir;
  TypeRegistry types;
  GameData data;
  std::unique_ptr<Engine> engine;
};

TEST_F(IntroSkip, TheCountDownAndRouteShowAtOnceAndTheIntroTimerIsGone) {
  ASSERT_FALSE(engine->load_scene_now("level"));
  IntroSkipper skipper;
  engine->run_frame();
  EXPECT_EQ(skipper.after_frame(*engine), 1);
  EXPECT_FALSE(active("intro-camera"));
  EXPECT_TRUE(active("countdown"));
  EXPECT_TRUE(active("route-markers"));
  EXPECT_FALSE(active("sea-markers")) << "the sea route belongs to a restart after the sea, not to a skipped intro";
  EXPECT_EQ(skipper.after_frame(*engine), 0) << "a camera hands over once";

  // Had the intro's own timer stayed, it would switch the count-down on again at 30 s.
  engine->scene_context()->ids.at("countdown").set_active(false);
  seconds(31);
  EXPECT_FALSE(active("countdown"));
  EXPECT_EQ(engine->store().get_int("scenchang", 0), 0);

  // The level loaded again is a new start: skipped again.
  ASSERT_FALSE(engine->load_scene_now("level"));
  engine->run_frame();
  EXPECT_EQ(skipper.after_frame(*engine), 1);
  EXPECT_FALSE(active("intro-camera"));
}

TEST_F(IntroSkip, WithoutTheSkipTheIntroRunsItsThirtySeconds) {
  ASSERT_FALSE(engine->load_scene_now("level"));
  seconds(29);
  EXPECT_TRUE(active("intro-camera"));
  EXPECT_FALSE(active("countdown"));
  seconds(1.2);
  EXPECT_FALSE(active("intro-camera"));
  EXPECT_TRUE(active("countdown"));
}

}  // namespace
}  // namespace zd
