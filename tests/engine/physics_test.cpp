// Trigger and collision events from real overlaps: cars driven by code into
// zones and walls, bodies falling onto floors, objects switched off and
// removed while they overlap.
#include "engine/physics_fixture.hpp"

namespace zd::physics_test {
namespace {

// Removes its own object at the first trigger stay it hears.
class Remover : public Component {
 public:
  static void describe(TypeBuilder<Remover>&) {}
  void on_trigger_stay(SceneObject) override { object().remove(); }
};

class PhysicsEvents : public PhysicsTest {
 protected:
  PhysicsEvents() { types.add<Remover>("Remover"); }

  // A unit cube of a car on a kinematic body, driven along +x.
  static Json car(Vec3 at, Vec3 velocity = {}, Json components = Json::array()) {
    components.push_back(listener());
    components.push_back(driver(velocity));
    return obj("car", at, {{"collider", box({1, 1, 1})}, {"body", kinematic()}, {"components", components}});
  }
  static Json zone(const std::string& name, Vec3 at, Vec3 size = {2, 2, 2}) {
    return obj(name, at, {{"collider", box(size, true)}, {"components", {listener()}}});
  }
  int index_of(const std::string& line) const {
    const auto e = events();
    const auto it = std::find(e.begin(), e.end(), line);
    return it == e.end() ? -1 : static_cast<int>(it - e.begin());
  }
};

TEST_F(PhysicsEvents, CarDrivenThroughATriggerBoxEntersStaysAndExits) {
  // 10 units/s at 0.02 s steps: the car's centre is at 0.2 k after step k
  // (one step per frame). Its faces (±0.5) overlap the zone (x 4..6) while
  // 3.5 < x < 6.5: steps 18 to 32, each 0.1 clear of a boundary.
  start({car({0, 1, 0}, {10, 0, 0}), zone("zone", {5, 1, 0})});
  frames(17);
  EXPECT_EQ(events(), std::vector<std::string>{});
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"zone enter car @18", "car enter zone @18", "zone stay car @18",
                                                "car stay zone @18"}));
  frames(20);
  EXPECT_EQ(count("zone stay car"), 15);
  EXPECT_EQ(count("car stay zone"), 15);
  EXPECT_GE(index_of("zone stay car @32"), 0);
  EXPECT_GE(index_of("zone exit car @33"), 0);
  EXPECT_GE(index_of("car exit zone @33"), 0);
  EXPECT_EQ(count("zone enter"), 1);
  EXPECT_EQ(count("zone exit"), 1);
}

TEST_F(PhysicsEvents, PlainCollidersNeverReportEachOther) {
  // A zone lying on the road and a crate inside it: nothing of them moves
  // under physics, so they stay quiet; the car that drives in is heard.
  start({obj("road", {0, -0.5f, 0}, {{"collider", box({20, 1, 20})}, {"components", {listener()}}}),
         obj("crate", {5, 0.5f, 0}, {{"collider", box({0.5f, 0.5f, 0.5f})}, {"components", {listener()}}}),
         zone("zone", {5, 0.5f, 0}, {2, 2, 2}), car({0, 3, 0})});
  frames(3);
  EXPECT_EQ(events(), std::vector<std::string>{});
  named("car").set_position({5, 0.5f, 0});
  frames(1);
  EXPECT_GE(index_of("zone enter car @4"), 0);
  EXPECT_GE(index_of("road collide car @4"), 0);  // its bottom face rests on the road
  EXPECT_GE(index_of("crate collide car @4"), 0);
  EXPECT_LT(index_of("road collide car @4"), index_of("crate collide car @4"));  // scene order
  EXPECT_EQ(count("road collide crate"), 0);
  EXPECT_EQ(count("zone enter road"), 0);
}

TEST_F(PhysicsEvents, EachPhysicsStepDeliversOneStayAndNoneWhileTimeStands) {
  EngineConfig two_steps_per_frame;
  two_steps_per_frame.fixed = 0.01;
  start({car({0, 1, 0}), zone("zone", {0, 1, 0})}, two_steps_per_frame);
  frames(5);
  EXPECT_EQ(count("zone stay car"), 10);
  engine->services().time().set_time_scale(0);
  frames(5);
  EXPECT_EQ(count("zone stay car"), 10);
  EXPECT_EQ(count("zone exit"), 0);
  engine->services().time().set_time_scale(0.5f);
  frames(4);  // 0.04 s of game time: four steps of 0.01
  EXPECT_EQ(count("zone stay car"), 14);
  EXPECT_EQ(count("zone enter"), 1);
}

TEST_F(PhysicsEvents, ARemovedObjectFallsSilentAndOnlyTheOtherHearsTheExit) {
  // Two steps per frame: the car marks itself for removal in the first, is
  // silent in the second although it still overlaps, and once it is gone
  // the zone hears the exit, with a handle that reads as removed.
  EngineConfig two_steps_per_frame;
  two_steps_per_frame.fixed = 0.01;
  start({car({0, 1, 0}, {}, Json::array({{{"type", "Remover"}}})), zone("zone", {0, 1, 0})}, two_steps_per_frame);
  frames(1);
  EXPECT_FALSE(named("car").valid());
  EXPECT_EQ(events(), (std::vector<std::string>{"zone enter car @1", "car enter zone @1", "zone stay car @1",
                                                "car stay zone @1"}));
  frames(2);
  EXPECT_EQ(events().size(), 5u);
  EXPECT_EQ(events().back(), "zone exit (removed) @2");
}

TEST_F(PhysicsEvents, ASwitchedOffObjectLeavesWithAnExitOnlyTheOtherHears) {
  struct Case {
    const char* switched;
    const char* heard;
    const char* silent;
  };
  for (const Case& c : {Case{"car", "zone exit car @2", "car exit"}, Case{"zone", "car exit zone @2", "zone exit"}}) {
    SCOPED_TRACE(c.switched);
    start({car({0, 1, 0}), zone("zone", {0, 1, 0})});
    frames(1);
    named(c.switched).set_active(false);
    frames(3);
    EXPECT_GE(index_of(c.heard), 0);
    EXPECT_EQ(count(c.silent), 0);
    EXPECT_EQ(count("zone stay car @3"), 0);
    named(c.switched).set_active(true);
    frames(1);
    EXPECT_GE(index_of("zone enter car @5"), 0);
    EXPECT_GE(index_of("car enter zone @5"), 0);
  }
}

TEST_F(PhysicsEvents, EventsOfAStepGoOutExitsFirstThenInSceneOrder) {
  // "later" comes first in the file, so it hears its enter first although
  // its name sorts after; the car jumps from zone a straight into both.
  start({zone("later", {10, 1, 0}), zone("a", {0, 1, 0}), car({0, 1, 0}), zone("earlier", {10, 1, 0})});
  frames(1);
  named("car").set_position({10, 1, 0});
  frames(1);
  const int exit = index_of("a exit car @2");
  const int later = index_of("later enter car @2");
  const int earlier = index_of("earlier enter car @2");
  ASSERT_GE(exit, 0);
  EXPECT_GT(later, exit);
  EXPECT_GT(earlier, later);
}

TEST_F(PhysicsEvents, CollisionBeginsOnceWhenSolidsFirstTouch) {
  // The wall's near face is at x 2.6; the car's front (x + 0.5) passes it
  // between step 10 (2.5) and step 11 (2.7). Driven by code it goes on
  // through the wall until step 20 without a second begin, then comes back.
  start({car({0, 1, 0}, {10, 0, 0}),
         obj("wall", {3.1f, 1, 0}, {{"collider", box({1, 2, 2})}, {"components", {listener()}}})});
  frames(10);
  EXPECT_EQ(count("wall collide"), 0);
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"car collide wall @11", "wall collide car @11"}));
  frames(14);
  EXPECT_EQ(count("wall collide"), 1);
  named("car").get_component<Driver>()->velocity = {-10, 0, 0};
  frames(10);
  EXPECT_EQ(count("wall collide car"), 2);
}

TEST_F(PhysicsEvents, ADynamicBodyFallsOntoTheFloorAndRestsThere) {
  // Dropped with its bottom 1.5 above the floor: under 9.81 it needs 28
  // steps of 0.02 s to land (it has fallen 0.82 after 20). It rests with its
  // centre half its height above the floor, within a few millimetres that
  // Bullet lets resting contacts sink.
  start({obj("floor", {0, -0.5f, 0}, {{"collider", box({10, 1, 10})}, {"components", {listener()}}}),
         obj("crate", {0, 2, 0}, {{"collider", box({1, 1, 1})}, {"body", {{"mass", 2}}}, {"components", {listener()}}})});
  frames(20);
  EXPECT_EQ(count("crate collide"), 0);
  EXPECT_LT(named("crate").position().y, 1.25f);
  frames(80);
  EXPECT_NEAR(named("crate").position().y, 0.5f, 0.01f);
  EXPECT_NEAR(named("crate").position().x, 0, 1e-3f);
  EXPECT_EQ(count("crate collide floor"), 1);
  EXPECT_EQ(count("floor collide crate"), 1);
}

TEST_F(PhysicsEvents, ADynamicBodyMovedByCodeIsPutWhereCodePutIt) {
  start({obj("crate", {0, 5, 0}, {{"collider", box({1, 1, 1})}, {"body", {{"mass", 1}}}})});
  frames(10);
  EXPECT_LT(named("crate").position().y, 5);
  named("crate").set_position({20, 50, 0});
  frames(1);
  // One step of falling from where it was put, with the speed it had.
  EXPECT_NEAR(named("crate").position().x, 20, 1e-4f);
  EXPECT_GT(named("crate").position().y, 49);
  EXPECT_LT(named("crate").position().y, 50);
}

TEST_F(PhysicsEvents, CollidersOfAMovingCarFollowItAndLeaveEachOtherAlone) {
  // The body is on the car's root; its chassis and a trigger sensor that
  // overlaps the chassis are children. They move with the root, and being
  // parts of one car they never report each other.
  start({obj("car", {0, 1, 0},
             {{"body", kinematic()},
              {"components", {driver({10, 0, 0})}},
              {"children", {obj("chassis", {0, 0, 0}, {{"collider", box({1, 1, 1})}, {"components", {listener()}}}),
                            obj("sensor", {0, 0, 0.25f}, {{"collider", box({1, 1, 1}, true)}, {"components", {listener()}}})}}}),
         zone("zone", {5, 1, 0})});
  frames(40);
  EXPECT_GE(index_of("zone enter chassis @18"), 0);
  EXPECT_GE(index_of("zone exit chassis @33"), 0);
  EXPECT_EQ(count("chassis enter sensor") + count("sensor enter chassis") + count("chassis collide"), 0);
}

}  // namespace
}  // namespace zd::physics_test
