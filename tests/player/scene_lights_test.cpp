// The lights the renderer reads: the first active directional light is the
// sun, shining along its object's forward; point lights shine while their
// objects are active; with no directional light a default sun shines.
#include <gtest/gtest.h>

#include "app/components.hpp"
#include "player/scene_lights.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

using testing::TestGame;

TEST(SceneLights, TheSceneDataDecidesTheSunAndThePointLights) {
  TestGame game;
  TypeRegistry types;
  register_all_components(types);
  game.add_scene("s", Json::parse(R"({"objects": [
    {"name": "off-sun", "active": false, "rotation": [0, 90, 0],
     "light": {"type": "directional", "color": [1, 0, 0]}},
    {"name": "sun", "rotation": [90, 0, 0], "light": {"type": "directional", "color": [1, 0.5, 0.25], "intensity": 2}},
    {"name": "second-sun", "rotation": [0, 90, 0], "light": {"type": "directional"}},
    {"name": "lamp", "position": [3, 2, 1], "light": {"type": "point", "color": [0, 1, 0], "range": 7}},
    {"name": "lamp-off", "active": false, "light": {"type": "point"}}
  ]})"));
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("s"));
  const SceneLights lights = collect_lights(engine);
  EXPECT_FALSE(lights.default_sun);
  // Pitched 90 degrees forward: straight down.
  EXPECT_NEAR(lights.sun.direction.y, -1, 1e-4);
  EXPECT_NEAR(lights.sun.color.x, 2, 1e-4);
  EXPECT_NEAR(lights.sun.color.y, 1, 1e-4);
  ASSERT_EQ(lights.points.size(), 1u);
  EXPECT_NEAR(lights.points[0].position.x, 3, 1e-4);
  EXPECT_NEAR(lights.points[0].range, 7, 1e-4);

  // Switching objects switches their lights.
  SceneObject sun, lamp_off;
  engine.world().for_each_object([&](SceneObject o) {
    if (o.name() == "sun") sun = o;
    if (o.name() == "lamp-off") lamp_off = o;
  });
  sun.set_active(false);
  lamp_off.set_active(true);
  const SceneLights after = collect_lights(engine);
  EXPECT_NEAR(after.sun.direction.x, 1, 1e-4) << "the next active directional light, facing +x";
  EXPECT_EQ(after.points.size(), 2u);
}

TEST(SceneLights, ASceneWithoutADirectionalLightGetsTheDefaultSunFromAbove) {
  TestGame game;
  TypeRegistry types;
  register_all_components(types);
  game.add_scene("s", Json::parse(R"({"objects": [{"name": "a"}]})"));
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("s"));
  const SceneLights lights = collect_lights(engine);
  EXPECT_TRUE(lights.default_sun);
  EXPECT_LT(lights.sun.direction.y, -0.8f);
  EXPECT_TRUE(lights.points.empty());
}

}  // namespace
}  // namespace zd
