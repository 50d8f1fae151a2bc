// The player's own ways into a level's pause menu (Escape, losing focus):
// the level's pause button, pressed as a person would.
#include <gtest/gtest.h>

#include "app/components.hpp"
#include "player/player.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

struct Level {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  explicit Level(const std::string& scene) {
    register_all_components(types);
    engine = std::make_unique<Engine>(types, GameData::load(ZD_GAME_DIR), testing::test_parts());
    const auto failure = engine->load_scene_now(scene);
    EXPECT_FALSE(failure) << failure->message;
    for (int i = 0; i < 3; ++i) engine->run_frame();
  }
  SceneObject named(const std::string& name) {
    SceneObject found;
    engine->world().for_each_object([&](SceneObject o) {
      if (!found && o.name() == name) found = o;
    });
    return found;
  }
};

TEST(PauseLevel, OpensTheLevelsPauseMenuAndStopsTime) {
  Level l("level1");
  ASSERT_TRUE(l.named("pause-menu"));
  ASSERT_FALSE(l.named("pause-menu").active_in_hierarchy());
  pause_level(*l.engine);
  EXPECT_TRUE(l.named("pause-menu").active_in_hierarchy());
  EXPECT_EQ(l.engine->time_scale(), 0);
}

TEST(PauseLevel, WaitsWhileThePauseButtonIsHidden) {
  // Level 2 shows its in-game canvas, pause button included, only after its
  // start; a person could not press it then, so neither does the player.
  Level l("level2");
  ASSERT_FALSE(l.named("pause-button").active_in_hierarchy());
  pause_level(*l.engine);
  EXPECT_FALSE(l.named("pause-menu").active_in_hierarchy());
  EXPECT_EQ(l.engine->time_scale(), 1);
  l.named("asli").set_active(true);
  pause_level(*l.engine);
  EXPECT_TRUE(l.named("pause-menu").active_in_hierarchy());
  EXPECT_EQ(l.engine->time_scale(), 0);
}

TEST(PauseLevel, DoesNothingWhereTheSceneHasNoPauseButton) {
  Level l("garage");
  const float before = l.engine->time_scale();
  pause_level(*l.engine);
  EXPECT_EQ(l.engine->time_scale(), before);
  EXPECT_EQ(l.engine->scene_name(), "garage");
}

}  // namespace
}  // namespace zd
