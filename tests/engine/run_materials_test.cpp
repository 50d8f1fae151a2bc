// Materials are one per name for the whole run: what the game does to a
// material in one scene shows in every later scene that names it.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

Json scene_with(const std::string& object, Color paint) {
  return {{"materials", {{"paint", {{"color", {paint.r, paint.g, paint.b, paint.a}}}}, {"glass", {{"color", {0, 0, 1, 1}}}}}},
          {"objects", {{{"name", object}, {"renderer", {{"mesh", "box"}, {"materials", {"paint", "glass"}}}}}}}};
}

TEST(RunMaterials, APaintChangedInOneSceneShowsInTheNext) {
  TypeRegistry types;
  testing::TestGame game;
  game.add_scene("garage", scene_with("shown-car", {1, 0, 0, 1}));
  game.add_scene("level", scene_with("level-car", {0.5f, 0.5f, 0.5f, 1}));
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("garage"));
  const MaterialRef paint = engine.scene_context()->materials.at("paint");
  EXPECT_EQ(paint->color, (Color{1, 0, 0, 1}));
  paint->color = {0, 1, 0, 1};

  ASSERT_FALSE(engine.load_scene_now("level"));
  const SceneObject car = engine.scene_context()->ids.at("level-car");
  EXPECT_EQ(car.part<Renderer>()->drawn()[0]->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(car.part<Renderer>()->drawn()[1]->color, (Color{0, 0, 1, 1}));
  // Back again: still the colour the run gave it.
  ASSERT_FALSE(engine.load_scene_now("garage"));
  EXPECT_EQ(engine.scene_context()->materials.at("paint")->color, (Color{0, 1, 0, 1}));
}

TEST(RunMaterials, EachRunStartsFromTheFiles) {
  TypeRegistry types;
  testing::TestGame game;
  game.add_scene("garage", scene_with("shown-car", {1, 0, 0, 1}));
  {
    Engine first(types, game.data(), testing::test_parts());
    ASSERT_FALSE(first.load_scene_now("garage"));
    first.scene_context()->materials.at("paint")->color = {0, 1, 0, 1};
  }
  Engine second(types, game.data(), testing::test_parts());
  ASSERT_FALSE(second.load_scene_now("garage"));
  EXPECT_EQ(second.scene_context()->materials.at("paint")->color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace zd
