// Skipping the intro (`--skip-intro`, the player's Enter key): the level's
// intro camera hands over at once, once, the way its own timer would, only
// while it is flying, and nothing is stored for later runs.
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
    setup.store = dir.path() / "store.db";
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

TEST_F(IntroSkip, AnIntroThatIsOverOrNeverShownIsLeftAlone) {
  IntroSkipper skipper;
  // Over: its own hand-over has been made; a second one would start the
  // count-down again.
  ASSERT_FALSE(engine->load_scene_now("level"));
  seconds(30.5);
  ASSERT_TRUE(active("countdown"));
  engine->scene_context()->ids.at("countdown").set_active(false);
  EXPECT_EQ(skipper.after_frame(*engine), 0);
  EXPECT_FALSE(active("countdown"));

  // Never shown: a level played before starts at its count-down on the
  // sea route, which a hand-over would cover with the first route's markers.
  engine->store().set_int("scenchang", 1);
  ASSERT_FALSE(engine->load_scene_now("level"));
  engine->run_frame();
  EXPECT_FALSE(skipper.intro_began(*engine));
  EXPECT_EQ(skipper.after_frame(*engine), 0);
  EXPECT_TRUE(active("sea-markers"));
  EXPECT_FALSE(active("route-markers"));
}

TEST_F(IntroSkip, APersonIsToldOnceForEachIntroThatBegins) {
  IntroSkipper skipper;
  ASSERT_FALSE(engine->load_scene_now("level"));
  EXPECT_FALSE(skipper.intro_began(*engine)) << "not started yet";
  engine->run_frame();
  EXPECT_TRUE(skipper.intro_began(*engine));
  seconds(1);
  EXPECT_FALSE(skipper.intro_began(*engine));
  // Asked for part-way through (the Enter key), the skip still hands over.
  EXPECT_EQ(skipper.after_frame(*engine), 1);
  EXPECT_TRUE(active("countdown"));
  ASSERT_FALSE(engine->load_scene_now("level"));
  engine->run_frame();
  EXPECT_TRUE(skipper.intro_began(*engine)) << "a new start is a new intro";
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
