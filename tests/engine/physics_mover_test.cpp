// The capsule character mover on a floor, against walls and on slopes. The
// character's capsule (radius 0.5, height 2) stands on its position: its
// centre is 1 above it. It keeps a skin of 0.01 from what it touches, which
// Bullet's sweeps hold to well within a millimetre (kSkinTolerance).
#include <cmath>

#include "engine/physics_fixture.hpp"

namespace zd::physics_test {
namespace {

constexpr float kSkin = 0.01f;
constexpr float kSkinTolerance = 0.001f;

class PhysicsMover : public PhysicsTest {
 protected:
  static Json hero(Vec3 at) {
    return obj("hero", at, {{"mover", {{"radius", 0.5f}, {"height", 2}, {"center", {0, 1, 0}}}}});
  }
  static Json floor() { return obj("floor", {0, -0.5f, 0}, {{"collider", box({40, 1, 40})}}); }
  // A wall across the way whose near face is at z = 3.
  static Json wall() { return obj("wall", {0, 2, 3.5f}, {{"collider", box({40, 4, 1})}}); }
  // A ramp rising toward +z at `degrees`, its foot on the floor at z = 2.
  static Json ramp(float degrees) {
    const float a = degrees * kDegToRad;
    const Vec3 normal{0, std::cos(a), -std::sin(a)};
    const Vec3 centre = Vec3{0, 0, 2} - normal * 0.1f;
    return obj("ramp", centre, {{"rotation", {-degrees, 0, 0}}, {"collider", box({4, 0.2f, 20})}});
  }

  struct Moved {
    CollisionFlags flags;
    std::vector<PhysicsHit> hits;
    std::vector<Vec3> positions_seen_by_handler;
  };
  Moved move(Vec3 displacement) {
    Moved m;
    const SceneObject h = named("hero");
    m.flags = physics().move(h, displacement, [&](const PhysicsHit& hit) {
      m.hits.push_back(hit);
      m.positions_seen_by_handler.push_back(h.position());
    });
    return m;
  }
  Vec3 at() const { return named("hero").position(); }
};

TEST_F(PhysicsMover, FallsOntoTheFloorAndStandsOnItASkinAbove) {
  start({floor(), hero({0, 1, 0})});
  const Moved fall = move({0, -3, 0});
  EXPECT_NEAR(at().y, kSkin, kSkinTolerance);
  EXPECT_TRUE(fall.flags.below);
  EXPECT_FALSE(fall.flags.sides || fall.flags.above);
  ASSERT_EQ(fall.hits.size(), 1u);
  EXPECT_EQ(fall.hits[0].object.name(), "floor");
  EXPECT_NEAR(fall.hits[0].normal.y, 1, 1e-3f);
  EXPECT_NEAR(fall.hits[0].distance, 1 - kSkin, kSkinTolerance);
  // Handlers run once the character stands at its new place.
  EXPECT_EQ(fall.positions_seen_by_handler[0], at());
  EXPECT_TRUE(physics().is_grounded(named("hero")));

  // Pressed down a little every step, as a walking character is, it stays
  // on the floor and grounded, however small the push.
  for (const float push : {0.5f, 0.008f, 0.0001f}) {
    SCOPED_TRACE(push);
    const Moved m = move({0, -push, 0});
    EXPECT_TRUE(m.flags.below);
    EXPECT_NEAR(at().y, kSkin, kSkinTolerance);
  }
  const Moved up = move({0, 2, 0});
  EXPECT_TRUE(up.flags.none());
  EXPECT_TRUE(up.hits.empty());
  EXPECT_FALSE(physics().is_grounded(named("hero")));
}

TEST_F(PhysicsMover, WalkingIntoAWallReportsAHorizontalNormalAndStopsASkinShort) {
  // Its front (position + radius 0.5) stops a skin before the wall's face
  // at 3; pressing down at the same time it also hits the floor and stays
  // on it.
  start({floor(), wall(), hero({0, kSkin, 0})});
  const Moved m = move({0, -0.2f, 5});
  EXPECT_NEAR(at().z, 3 - 0.5f - kSkin, kSkinTolerance);
  EXPECT_NEAR(at().y, kSkin, kSkinTolerance);
  EXPECT_TRUE(m.flags.sides);
  EXPECT_TRUE(m.flags.below);
  bool wall_hit = false, floor_hit = false;
  for (const PhysicsHit& h : m.hits) {
    if (h.object.name() == "wall") {
      wall_hit = true;
      EXPECT_NEAR(h.normal.z, -1, 1e-3f);
      EXPECT_NEAR(h.normal.y, 0, 1e-3f);
    } else if (h.object.name() == "floor") {
      floor_hit = true;
      EXPECT_NEAR(h.normal.y, 1, 1e-3f);
    }
  }
  EXPECT_TRUE(wall_hit);
  EXPECT_TRUE(floor_hit);
}

TEST_F(PhysicsMover, SlidesAlongAWallItMeetsAtAnAngle) {
  // Of the move (1, 0, 5) the wall takes only the part into it: the
  // character ends up 1 to the side, against the wall.
  start({floor(), wall(), hero({0, kSkin, 0})});
  move({1, 0, 5});
  EXPECT_NEAR(at().x, 1, 0.01f);
  EXPECT_NEAR(at().z, 3 - 0.5f - kSkin, kSkinTolerance);
  EXPECT_NEAR(at().y, kSkin, kSkinTolerance);
}

TEST_F(PhysicsMover, DoesNotWalkUpASlopeSteeperThanItsLimit) {
  // Sixty steps of walking toward a ramp whose foot is 1.5 ahead of the
  // capsule's front, each 0.1 forward and 0.075 down (a walking character
  // presses itself onto the ground). A ramp within the limit is climbed
  // well above the floor (4.5 units along 30 degrees rise more than 2); a
  // steeper one stops the character at its foot, a skin above the floor.
  struct Case {
    float ramp_degrees;
    float slope_limit;
    bool climbs;
  };
  for (const Case& c : {Case{30, 45, true}, Case{60, 45, false}, Case{60, 70, true}, Case{50, 55, true},
                        Case{56, 55, false}, Case{80, 55, false}}) {
    SCOPED_TRACE(std::to_string(c.ramp_degrees) + " degrees, limit " + std::to_string(c.slope_limit));
    start({floor(), ramp(c.ramp_degrees), hero({0, kSkin, 0})});
    named("hero").part<MoverPart>()->slope_limit = c.slope_limit;
    float highest = at().y;
    for (int i = 0; i < 60; ++i) {
      move({0, -0.075f, 0.1f});
      highest = std::max(highest, at().y);
    }
    if (c.climbs) {
      EXPECT_GT(highest, 1.0f);
    } else {
      EXPECT_LT(highest, kSkin + kSkinTolerance);
      // Stopped at the foot, where the capsule's lower sphere (centre a
      // radius and a skin above the floor) is a radius and a skin from the
      // ramp's plane through (y 0, z 2).
      const float a = c.ramp_degrees * kDegToRad;
      const float centre_y = 0.5f + kSkin;
      EXPECT_NEAR(at().z, 2 + (std::cos(a) * centre_y - 0.5f - kSkin) / std::sin(a), kSkinTolerance);
    }
  }
}

TEST_F(PhysicsMover, StandsStillOnASlopeItCanWalk) {
  // Pressed down on a 30 degree ramp it does not creep down the slope.
  start({ramp(30), hero({0, 3, 6})});
  move({0, -3, 0});
  const Vec3 landed = at();
  EXPECT_LT(landed.y, 3);
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(move({0, -0.1f, 0}).flags.below);
  EXPECT_NEAR(at().z, landed.z, 1e-4f);
  EXPECT_NEAR(at().y, landed.y, 1e-4f);
}

TEST_F(PhysicsMover, SlidesDownASlopeTooSteepToStandOn) {
  // Dropped onto a 60 degree ramp the character does not stick: falling
  // moves it down the slope, away from it (toward -z).
  start({ramp(60), hero({0, 5, 4})});
  const Vec3 before = at();
  move({0, -2, 0});
  EXPECT_LT(at().y, before.y - 1);
  EXPECT_LT(at().z, before.z - 0.3f);
}

TEST_F(PhysicsMover, StepsOutOfWhatMovedIntoIt) {
  // Sunk 0.3 into the floor (placed there by code), the first move, even
  // one of nothing, puts it back on the floor.
  start({floor(), hero({0, -0.3f, 0})});
  move({0, 0, 0});
  EXPECT_NEAR(at().y, kSkin, kSkinTolerance);
}

TEST_F(PhysicsMover, TriggersLetItThroughAndHearIt) {
  start({floor(), obj("zone", {0, 1, 2}, {{"collider", box({4, 2, 1}, true)}, {"components", {listener()}}}),
         hero({0, kSkin, 0})});
  const Moved m = move({0, 0, 2});
  EXPECT_NEAR(at().z, 2, 1e-4f);
  EXPECT_TRUE(m.hits.empty());
  frames(1);
  EXPECT_EQ(events(), std::vector<std::string>({"zone enter hero @1", "zone stay hero @1"}));
}

TEST_F(PhysicsMover, AnObjectWithoutAMoverStaysWhereItIs) {
  start({floor(), obj("rock", {0, 3, 0}, {{"collider", box({1, 1, 1})}})});
  EXPECT_TRUE(physics().move(named("rock"), {0, -5, 0}, {}).none());
  EXPECT_EQ(named("rock").position(), (Vec3{0, 3, 0}));
  EXPECT_FALSE(physics().is_grounded(named("rock")));
}

}  // namespace
}  // namespace zd::physics_test
