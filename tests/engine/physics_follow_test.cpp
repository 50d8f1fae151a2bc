// The physics looks again only at objects that changed: scenery moved,
// scaled or switched by code, objects hanging below a moved parent, slots
// that a removed object leaves to a new one, and things that stand still
// for a long time, asleep in Bullet, must all still be seen where they are.
#include "engine/physics_fixture.hpp"

namespace zd::physics_test {
namespace {

// Makes copies of a template on request.
class Spawner : public Component {
 public:
  Template copy;
  static void describe(TypeBuilder<Spawner>& t) { t.field("copy", &Spawner::copy); }
};

class PhysicsFollow : public PhysicsTest {
 protected:
  PhysicsFollow() { types.add<Spawner>("Spawner"); }
  // A car on a kinematic body that nothing moves.
  static Json parked_car(Vec3 at) {
    return obj("car", at, {{"collider", box({1, 1, 1})}, {"body", kinematic()}, {"components", {listener()}}});
  }
  static Json zone(const std::string& name, Vec3 at, Vec3 size = {2, 2, 2}) {
    return obj(name, at, {{"collider", box(size, true)}, {"components", {listener()}}});
  }
  bool heard(const std::string& line) const {
    const auto e = events();
    return std::find(e.begin(), e.end(), line) != e.end();
  }
};

TEST_F(PhysicsFollow, SceneryMovedScaledOrSwitchedByCodeIsSeenAtOnce) {
  // The car stands still at the origin for a long time first, so that
  // nothing of the pair is awake when the zone changes.
  struct Case {
    const char* what;
    std::function<void(SceneObject)> bring_in, take_away;
  };
  const std::vector<Case> cases = {
      {"moved", [](SceneObject z) { z.set_position({0, 1, 0}); }, [](SceneObject z) { z.set_position({10, 1, 0}); }},
      // 2 units wide at x 4: scaled by 5 it reaches down to x -1.
      {"scaled", [](SceneObject z) { z.set_local_scale({5, 1, 1}); },
       [](SceneObject z) { z.set_local_scale({1, 1, 1}); }},
      {"rotated",
       // A long thin zone beside the car, turned to lie across it.
       [](SceneObject z) { z.set_rotation(Quat::euler(0, 90, 0)); },
       [](SceneObject z) { z.set_rotation(Quat::euler(0, 0, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool rotated = std::string(c.what) == "rotated";
    start({parked_car({0, 1, 0}), rotated ? zone("zone", {0, 1, 3}, {8, 2, 1}) : zone("zone", {4, 1, 0})});
    frames(200);
    EXPECT_EQ(events(), std::vector<std::string>{});
    c.bring_in(named("zone"));
    frames(1);
    EXPECT_TRUE(heard("zone enter car @201"));
    EXPECT_TRUE(heard("car enter zone @201"));
    frames(100);
    EXPECT_EQ(count("zone stay car"), 101);
    c.take_away(named("zone"));
    frames(1);
    EXPECT_TRUE(heard("zone exit car @302"));
    EXPECT_EQ(count("zone stay car"), 101);
  }
}

TEST_F(PhysicsFollow, AWallMovedIntoAParkedCarBeginsACollision) {
  start({parked_car({0, 1, 0}), obj("wall", {5, 1, 0}, {{"collider", box({1, 2, 2})}, {"components", {listener()}}})});
  frames(100);
  named("wall").set_position({0.9f, 1, 0});
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"car collide wall @101", "wall collide car @101"}));
}

TEST_F(PhysicsFollow, ZonesBelowAMovedParentMoveWithIt) {
  start({parked_car({0, 1, 0}),
         obj("zones", {20, 0, 0}, {{"children", {zone("inner", {0, 1, 0}), zone("outer", {0, 1, 10})}}})});
  frames(50);
  named("zones").set_position({0, 0, 0});
  frames(1);
  EXPECT_TRUE(heard("inner enter car @51"));
  EXPECT_EQ(count("outer"), 0);
  // Turned a quarter about y, 10 units to the car's left, the parent swings
  // the outer zone (10 ahead of it) round onto the car.
  named("zones").set_position({-10, 0, 0});
  named("zones").set_rotation(Quat::euler(0, 90, 0));
  frames(1);
  EXPECT_TRUE(heard("inner exit car @52"));
  EXPECT_TRUE(heard("outer enter car @52"));
}

TEST_F(PhysicsFollow, CastsBetweenStepsSeeSceneryWhereCodeJustPutIt) {
  start({obj("wall", {0, 1, 10}, {{"collider", box({2, 2, 1})}})});
  frames(20);
  auto hit = physics().raycast({0, 1, 0}, {0, 0, 1}, kUnlimited, kDefaultLayers);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  named("wall").set_position({0, 1, 4});
  hit = physics().raycast({0, 1, 0}, {0, 0, 1}, kUnlimited, kDefaultLayers);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
  named("wall").set_local_scale({1, 1, 3});
  hit = physics().raycast({0, 1, 0}, {0, 0, 1}, kUnlimited, kDefaultLayers);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
  named("wall").set_active(false);
  EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, kUnlimited, kDefaultLayers));
}

TEST_F(PhysicsFollow, ACrateRestingInAZoneHearsAStayEveryStep) {
  // Dropped into the zone, it lands and then lies still for seconds.
  start({obj("floor", {0, -0.5f, 0}, {{"collider", box({10, 1, 10})}}), zone("zone", {0, 1, 0}, {4, 2, 4}),
         obj("crate", {0, 1, 0}, {{"collider", box({1, 1, 1})}, {"body", {{"mass", 2}}}, {"components", {listener()}}})});
  frames(500);
  EXPECT_NEAR(named("crate").position().y, 0.5f, 0.01f);
  EXPECT_EQ(count("crate enter zone"), 1);
  EXPECT_EQ(count("crate stay zone"), 500);
  EXPECT_EQ(count("crate exit"), 0);
}

TEST_F(PhysicsFollow, ACopyInTheSlotOfARemovedZoneIsANewZone) {
  // The removed zone's slot goes to the next object made, here a copy at
  // the very same place: the car must hear the old zone leave and the new
  // one arrive, not one zone staying on.
  game.add_prefab("copy", zone("copy", {0, 1, 0}));
  start({parked_car({0, 1, 0}), zone("zone", {0, 1, 0}),
         obj("spawner", {0, 0, 0}, {{"components", {{{"type", "Spawner"}, {"fields", {{"copy", {{"prefab", "copy"}}}}}}}}})});
  frames(10);
  const SceneObject old_zone = named("zone");
  old_zone.remove();
  frames(1);
  const SceneObject copy =
      engine->services().scenes().instantiate(named("spawner").get_component<Spawner>()->copy, {0, 1, 0}, Quat{});
  ASSERT_TRUE(copy.valid());
  EXPECT_EQ(copy.index(), old_zone.index());
  frames(1);
  EXPECT_TRUE(heard("car exit (removed) @12"));
  EXPECT_TRUE(heard("copy enter car @12"));
  EXPECT_TRUE(heard("car enter copy @12"));
  frames(5);
  EXPECT_EQ(count("copy stay car"), 6);
  copy.set_position({30, 1, 0});
  frames(1);
  EXPECT_TRUE(heard("copy exit car @18"));
}

}  // namespace
}  // namespace zd::physics_test
