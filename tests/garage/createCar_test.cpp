// The car spawner acts while the level is being created, so every other
// component of the level finds the car by its tag when it starts, wherever
// the spawner stands in the file and even when its object is switched on by
// another component's creation routine (the parking levels).
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "garage/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Looks for the player's car when it is created and when it starts, as the
// level's own components do.
class CarSeeker : public Component {
 public:
  static void describe(TypeBuilder<CarSeeker>&) {}
  void on_create() override { look("create"); }
  void on_start() override { look("start"); }

 private:
  void look(const char* when) {
    const SceneObject car = services().scenes().find_with_tag("Player");
    services().log().info(std::string(when) + " sees " + (car ? car.name() : "no car"));
  }
};

// Switches an object on while it is created, as the parking level activator does.
class SwitchOnAtCreate : public Component {
 public:
  SceneObject target;
  static void describe(TypeBuilder<SwitchOnAtCreate>& t) { t.field("target", &SwitchOnAtCreate::target); }
  void on_create() override { target.set_active(true); }
};

Json car(const std::string& name) {
  return {{"name", name}, {"tag", "Player"}, {"collider", {{"shape", "box"}, {"size", {2, 1, 4}}}}};
}

Json spawner(const std::string& point) {
  return {{"name", "spawner"},
          {"id", "spawner-at-" + point},
          {"components",
           {{{"type", "createCar"},
             {"fields",
              {{"Cars", {{{"prefab", "car-a"}}, {{"prefab", "car-b"}}}}, {"point", {{"ref", point}}}}}}}}};
}

class CreateCarTest : public ::testing::Test {
 protected:
  CreateCarTest() {
    register_garage(types);
    types.add<CarSeeker>("CarSeeker");
    types.add<SwitchOnAtCreate>("SwitchOnAtCreate");
    game.add_prefab("car-a", car("car-a"));
    game.add_prefab("car-b", car("car-b"));
  }

  Engine& start(const Json& objects, int32_t stored_car) {
    game.add_scene("level", {{"objects", objects}});
    testing::MemoryStore* store = nullptr;
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts(&store));
    store->set_int("CarID", stored_car);
    const auto failure = engine->load_scene_now("level");
    EXPECT_FALSE(failure) << failure->message;
    return *engine;
  }

  bool logged(const std::string& line) const {
    const auto& l = engine->log().lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }

  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

TEST_F(CreateCarTest, TheCarIsThereBeforeAnyComponentOfTheLevelStarts) {
  const Json objects = {{{"name", "seeker"}, {"components", {{{"type", "CarSeeker"}}}}},
                        {{"name", "start-point"}, {"position", {3, 0.5, -8}}},
                        spawner("start-point")};
  Engine& e = start(objects, 1);
  // The seeker was created before the spawner, so it could not see the car
  // then; by the time anything starts the car stands at the start point.
  EXPECT_TRUE(logged("info: create sees no car"));
  const SceneObject shown = e.services().scenes().find_with_tag("Player");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown.name(), "car-b");
  EXPECT_NEAR(shown.position().x, 3, 1e-5);
  EXPECT_NEAR(shown.position().z, -8, 1e-5);
  e.run_frame();
  EXPECT_TRUE(logged("info: start sees car-b"));
  EXPECT_EQ(e.services().scenes().find_all_with_tag("Player").size(), 1u);
}

TEST_F(CreateCarTest, ASpawnerSwitchedOnDuringTheLoadCreatesTheCarThen) {
  const Json activator = {
      {"name", "activator"},
      {"components", {{{"type", "SwitchOnAtCreate"}, {"fields", {{"target", {{"ref", "parking-2"}}}}}}}}};
  const Json parking_1 = {{"name", "parking-1"}, {"active", false},
                          {"children", {{{"name", "p1-point"}}, spawner("p1-point")}}};
  const Json point_2 = {{"name", "p2-point"}, {"position", {0, 0, 12}}};
  const Json parking_2 = {{"name", "parking-2"}, {"active", false}, {"children", {point_2, spawner("p2-point")}}};
  const Json seeker = {{"name", "seeker"}, {"components", {{{"type", "CarSeeker"}}}}};
  Engine& e = start({activator, parking_1, parking_2, seeker}, 0);
  EXPECT_TRUE(logged("info: create sees car-a"));
  const auto cars = e.services().scenes().find_all_with_tag("Player");
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_NEAR(cars[0].position().z, 12, 1e-5);
  e.run_frame();
  EXPECT_TRUE(logged("info: start sees car-a"));
}

TEST_F(CreateCarTest, AnEmptyListCreatesNothingAndSaysSo) {
  const Json objects = {{{"name", "spawner"}, {"components", {{{"type", "createCar"}}}}}};
  Engine& e = start(objects, 0);
  EXPECT_TRUE(logged("warning: createCar: no cars to create"));
  EXPECT_FALSE(e.services().scenes().find_with_tag("Player"));
}

}  // namespace
}  // namespace zd
