// Parts read from scene data, with their defaults.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Each helper call puts a single object in the scene and loads it into a new engine, so nothing
// carries over from the call before.
class PartsTest : public ::testing::Test {
 protected:
  // The new engine replaces the one from the last call, so handles from an earlier load must not
  // be used after this.
  SceneObject load(const Json& object) {
    game.add_scene("main", {{"objects", {object}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    auto err = engine->load_scene_now("main");
    // The message is read only when the expectation fails, which is just when err holds a value.
    EXPECT_FALSE(err) << err->message;
    // After a failed load there is no object to look up, so an empty handle is returned and the
    // caller's own check on the part fails.
    return err ? SceneObject{} : engine->scene_context()->ids.at(object["name"].get<std::string>());
  }
  // Answers an empty string when the scene loads, so a case that is wrongly accepted fails the
  // search for its expected text.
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
  ASSERT_TRUE(sun.part<LightPart>());
  EXPECT_EQ(sun.part<LightPart>()->type, LightType::Directional);
  EXPECT_EQ(sun.part<LightPart>()->color, (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(sun.part<LightPart>()->intensity, 1);

  const SceneObject lamp = load({{"name", "lamp"},
                                 {"light", {{"type", "point"}, {"color", {1, 0.5, 0}}, {"intensity", 2}, {"range", 7}}}});
  ASSERT_TRUE(lamp.part<LightPart>());
  EXPECT_EQ(lamp.part<LightPart>()->type, LightType::Point);
  // Three numbers are enough for a colour; the fourth, left out in the scene, reads as 1.
  EXPECT_EQ(lamp.part<LightPart>()->color, (Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(lamp.part<LightPart>()->intensity, 2);
  EXPECT_FLOAT_EQ(lamp.part<LightPart>()->range, 7);
  EXPECT_FALSE(lamp.part<CameraPart>());
}

TEST_F(PartsTest, RectanglesAreOnTheScreenUnlessMarkedWorld) {
  // The part is used within the same statement, before the next load replaces the engine.
  EXPECT_FALSE(load({{"name", "hud"}, {"rect", Json::object()}}).part<Rect>()->world);
  const SceneObject bar = load({{"name", "bar"}, {"rect", {{"size", {2, 0.2}}, {"world", true}}}});
  EXPECT_TRUE(bar.part<Rect>()->world);
  EXPECT_EQ(bar.part<Rect>()->size, (Vec2{2, 0.2f}));
}

TEST_F(PartsTest, BadLightsAndRectanglesNameTheMember) {
  struct Case {
    Json object;
    std::string expected;
  };
  // The colour case has two numbers where at least three are needed. Its expected text stops at
  // the member's path, so the wording of that problem is left open.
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
