// Clip animation: every cross-fade request to an existing clip is one started
// fade; speeds belong to the clips; a scene load starts the count afresh.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Each request is also checked by its return value: cross_fade must answer the same as has_clip.
// "swim" is not a clip, so after {"walk", "swim"} the part still plays "walk" with one fade
// counted.
TEST(AnimationPartTest, CrossFadesStartedAndThePlayingClip) {
  struct Case {
    std::vector<std::string> requests;
    std::string playing;
    int fades;
  };
  const std::vector<Case> cases = {
      {{}, "", 0},
      {{"walk"}, "walk", 1},
      // The platform reports every request; not repeating one is the caller's business.
      {{"walk", "walk"}, "walk", 2},
      {{"walk", "swim"}, "walk", 1},
      {{"swim"}, "", 0},
      {{"idle", "walk", "run"}, "run", 3},
  };
  for (const auto& c : cases) {
    AnimationPart a({"idle", "walk", "run"});
    for (const auto& r : c.requests) EXPECT_EQ(a.cross_fade(r), a.has_clip(r)) << r;
    EXPECT_EQ(a.playing(), c.playing) << ::testing::PrintToString(c.requests);
    EXPECT_EQ(a.fades_started(), c.fades) << ::testing::PrintToString(c.requests);
  }
}

TEST(AnimationPartTest, SpeedsBelongToTheirClipsAndOutliveFades) {
  AnimationPart a({"walk", "run", "walk"});
  EXPECT_EQ(a.states().size(), 2u) << "a name given twice is one clip";
  EXPECT_EQ(a.playing_state(), nullptr);
  EXPECT_EQ(a.state("swim"), nullptr);

  a.cross_fade("walk");
  EXPECT_EQ(a.last_fade_length(), AnimationPart::kDefaultFade);
  // The speed is written through the pointer into the part's own state. It must survive "run"
  // taking over, which still plays at 1, and be found again when "walk" returns.
  a.state("walk")->speed = -1.5f;
  a.cross_fade("run", 0.1f);
  EXPECT_EQ(a.last_fade_length(), 0.1f);
  EXPECT_EQ(a.playing_state()->speed, 1);
  a.cross_fade("walk");
  EXPECT_EQ(a.playing_state()->speed, -1.5f);
}

TEST(AnimationPartTest, ASceneLoadStartsTheCountAfresh) {
  TypeRegistry types;
  testing::TestGame game;
  game.add_scene("main", {{"objects", {{{"name", "model"}, {"animation", {{"clips", {"idle", "walk"}}}}}}}});
  Engine engine(types, game.data(), testing::test_parts());
  // load_scene_now returns an error on failure, so false here means the scene loaded.
  ASSERT_FALSE(engine.load_scene_now("main"));
  AnimationPart* a = engine.scene_context()->ids.at("model").part<AnimationPart>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->has_clip("walk"));
  a->cross_fade("walk");
  a->cross_fade("idle");

  ASSERT_FALSE(engine.load_scene_now("main"));
  // The part is looked up again because the earlier pointer belongs to the scene this load
  // replaced. The two fades started there must not show in the new part's count.
  a = engine.scene_context()->ids.at("model").part<AnimationPart>();
  EXPECT_EQ(a->fades_started(), 0);
  EXPECT_EQ(a->playing(), "");
}

}  // namespace
}  // namespace zd
