// A shared car hands its collisions to the level's own counters: to the
// active object of the configured name only, once per collision, and never
// round in a circle when the receiver carries a relay too.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "garage/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Writes what it receives to the engine's log, so a test can read who heard a collision, and in
// what order. The label tells apart receivers that share an object name.
class HitCounter : public Component {
 public:
  std::string label;
  static void describe(TypeBuilder<HitCounter>& t) { t.field("label", &HitCounter::label); }
  void on_collision_begin(SceneObject other) override {
    services().log().info(label + " hit by " + other.name());
  }
};

Json counter(const std::string& label) { return {{"type", "HitCounter"}, {"fields", {{"label", label}}}}; }
Json relay(const std::string& target) { return {{"type", "CollisionRelay"}, {"fields", {{"target", target}}}}; }

class CollisionRelayTest : public ::testing::Test {
 protected:
  CollisionRelayTest() {
    register_garage(types);
    types.add<HitCounter>("HitCounter");
  }

  // The scene must be in the game data before the engine is built from it. One frame runs before
  // any collision is delivered.
  void start(const Json& objects) {
    game.add_scene("level", {{"objects", objects}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    const auto failure = engine->load_scene_now("level");
    ASSERT_FALSE(failure) << failure->message;
    engine->run_frame();
  }

  // Finds objects by id; those declared without one are found under their name.
  void collide(const std::string& a, const std::string& b) {
    const auto& ids = engine->scene_context()->ids;
    engine->world().deliver_collision(ids.at(a), ids.at(b));
  }

  // Tests compare this whole list, so an extra line, even a warning, fails them.
  std::vector<std::string> lines() const { return engine->log().lines(); }

  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

// The car's relay stands before its own counter, so the rig's line comes first. The rig's relay
// points back at the car, yet the car logs one line, not two.
TEST_F(CollisionRelayTest, TheActiveReceiverHearsEachCollisionOfTheCarOnce) {
  start({{{"name", "rig"}, {"id", "rig-off"}, {"active", false}, {"components", {counter("inactive rig")}}},
         {{"name", "rig"}, {"id", "rig-on"}, {"components", {counter("rig"), relay("car")}}},
         {{"name", "car"}, {"components", {relay("rig"), counter("car")}}},
         {{"name", "traffic"}}});
  collide("car", "traffic");
  EXPECT_EQ(lines(), (std::vector<std::string>{"info: rig hit by traffic", "info: car hit by traffic"}));
}

// No object is called nobody, so the first collision leaves no line. The second object names
// itself as target: its counter hears the collision directly and not again through the relay.
TEST_F(CollisionRelayTest, WithoutAReceiverNothingHappens) {
  start({{{"name", "car"}, {"components", {relay("nobody")}}},
         {{"name", "self"}, {"components", {relay("self"), counter("self")}}},
         {{"name", "traffic"}}});
  collide("car", "traffic");
  collide("self", "traffic");
  EXPECT_EQ(lines(), (std::vector<std::string>{"info: self hit by traffic"}));
}

// Both counters sit on the same active object, so only the enabled flag can account for the
// missing line.
TEST_F(CollisionRelayTest, ADisabledCounterOnTheReceiverHearsNothing) {
  Json off = counter("off");
  off["enabled"] = false;
  start({{{"name", "rig"}, {"components", {off, counter("on")}}},
         {{"name", "car"}, {"components", {relay("rig")}}},
         {{"name", "traffic"}}});
  collide("car", "traffic");
  EXPECT_EQ(lines(), (std::vector<std::string>{"info: on hit by traffic"}));
}

}  // namespace
}  // namespace zd
