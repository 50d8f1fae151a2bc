// Whether a see-through obstruction ever gets back to exactly opaque depends
// on 32-bit rounding of the per-frame fade-back step; a scenario compares
// colours within a tolerance and cannot tell 1 from one unit of the last
// place below it.
#include <gtest/gtest.h>

#include "character/register.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

Json see_through_scene(float fade_speed) {
  return {{"materials", {{"glass", {{"color", {0.6, 0.8, 1, 1}}}}}},
          {"objects",
           {{{"id", "pivot"}, {"name", "pivot"}, {"position", {0, 1, 0}}},
            {{"id", "wall"},
             {"name", "wall"},
             {"layer", 8},
             {"position", {0, 1, -3.25}},
             {"scale", {4, 4, 0.5}},
             {"renderer", {{"mesh", "box"}, {"materials", {"glass"}}}},
             {"collider", {{"shape", "box"}, {"size", {1, 1, 1}}}}},
            {{"id", "camera"},
             {"name", "camera"},
             {"position", {0, 1, -5}},
             {"components",
              {{{"type", "SimpleRpgCamera"},
                {"fields",
                 {{"target", {{"ref", "pivot"}}},
                  {"collisionLayers", {8}},
                  {"collisionStyle", "TopDown"},
                  {"collisionFadeSpeed", fade_speed}}}}}}}}}};
}

struct FadeBackCase {
  float fade_speed;    // per second; the frame fraction is 0.02 times this
  bool reaches_opaque;  // alpha ends exactly 1
};

class TopDownFadeBack : public ::testing::TestWithParam<FadeBackCase> {};

TEST_P(TopDownFadeBack, ReachesExactlyOpaqueOnlyWithAFractionOfOneHalfOrMore) {
  const FadeBackCase& c = GetParam();
  TypeRegistry types;
  register_character(types);
  testing::TestGame game;
  game.add_scene("yard", see_through_scene(c.fade_speed));
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("yard"));
  const SceneObject wall = engine.scene_context()->ids.at("wall");

  for (int i = 0; i < 30; ++i) engine.run_frame();
  const float faded = wall.part<Renderer>()->drawn().front()->color.a;
  EXPECT_LT(faded, 0.5f) << "the wall on the ray fades toward 0.15";

  wall.set_position({50, 1, -3.25f});
  for (int i = 0; i < 400; ++i) engine.run_frame();
  const float back = wall.part<Renderer>()->drawn().front()->color.a;
  EXPECT_GT(back, 0.9999f);
  EXPECT_EQ(back == 1.0f, c.reaches_opaque) << "alpha " << back;
}

INSTANTIATE_TEST_SUITE_P(FrameFractions, TopDownFadeBack,
                         ::testing::Values(FadeBackCase{10, false}, FadeBackCase{20, false},
                                           FadeBackCase{25, true}, FadeBackCase{40, true}));

}  // namespace
}  // namespace zd
