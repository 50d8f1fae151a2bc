// Parts read from scene data, with their defaults.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

class PartsTest : public ::testing::Test {
 protected:
  SceneObject load(const Json& object) {
    game.add_scene("main", {{"objects", {object}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    auto err = engine->load_scene_now("main");
    EXPECT_FALSE(err) << err->message;
    return err ? SceneObject{} : engine->scene_context()->ids.at(object["name"].get<std::string>());
  }
  std::string failure(const Json& object) {
    game.add_scene("main", {{"objects", {object}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    auto err = engine->load_scene_now("main");
    return err ? err->message : "";
  }
  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

TEST_F(PartsTest, LightsReadTypeColourIntensityAndRange) {
  const SceneObject sun = load({{"name", "sun"}, {"light", Json::object()}});
  ASSERT_TRUE(sun.light());
  EXPECT_EQ(sun.light()->type, LightType::Directional);
  EXPECT_EQ(sun.light()->color, (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(sun.light()->intensity, 1);

  const SceneObject lamp = load({{"name", "lamp"},
                                 {"light", {{"type", "point"}, {"color", {1, 0.5, 0}}, {"intensity", 2}, {"range", 7}}}});
  ASSERT_TRUE(lamp.light());
  EXPECT_EQ(lamp.light()->type, LightType::Point);
  EXPECT_EQ(lamp.light()->color, (Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(lamp.light()->intensity, 2);
  EXPECT_FLOAT_EQ(lamp.light()->range, 7);
  EXPECT_FALSE(lamp.camera());
}

TEST_F(PartsTest, RectanglesAreOnTheScreenUnlessMarkedWorld) {
  EXPECT_FALSE(load({{"name", "hud"}, {"rect", Json::object()}}).rect()->world);
  const SceneObject bar = load({{"name", "bar"}, {"rect", {{"size", {2, 0.2}}, {"world", true}}}});
  EXPECT_TRUE(bar.rect()->world);
  EXPECT_EQ(bar.rect()->size, (Vec2{2, 0.2f}));
}

TEST_F(PartsTest, BadLightsAndRectanglesNameTheMember) {
  struct Case {
    Json object;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{{"name", "l"}, {"light", {{"type", "spot"}}}}, "object \"l\": light.type: unknown light type \"spot\""},
      {{{"name", "l"}, {"light", {{"color", {1, 1}}}}}, "object \"l\": light.color"},
      {{{"name", "l"}, {"light", {{"shadows", true}}}}, "object \"l\": light: unknown member \"shadows\""},
      {{{"name", "l"}, {"light", "sun"}}, "object \"l\": light: expected an object"},
      {{{"name", "r"}, {"rect", {{"world", "yes"}}}}, "object \"r\": rect.world: expected true or false"},
  };
  for (const auto& c : cases) {
    const std::string m = failure(c.object);
    EXPECT_NE(m.find(c.expected), std::string::npos) << c.expected << " in: " << m;
    EXPECT_NE(m.find("main.json"), std::string::npos) << m;
  }
}

}  // namespace
}  // namespace zd
