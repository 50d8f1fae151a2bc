// Line casts, ray casts and the ray through a screen point, against real
// geometry. Box faces are hit within a millimetre: Bullet's ray test stops
// at its own tolerance of about 1e-4.
#include <cmath>

#include "engine/physics_fixture.hpp"

namespace zd::physics_test {
namespace {

constexpr float kHitTolerance = 1e-3f;

class PhysicsCasts : public PhysicsTest {
 protected:
  static Json solid(const std::string& name, Vec3 at, Vec3 size, Json extra = Json::object()) {
    extra["collider"] = box(size);
    return obj(name, at, extra);
  }
  std::vector<std::string> names(const std::vector<PhysicsHit>& hits) const {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.object.name());
    return out;
  }
};

TEST_F(PhysicsCasts, LineCastHitsTheWallThreeUnitsAwayAtThree) {
  // The wall is 1 thick with its centre at z 3.5: its near face is at 3.
  start({solid("wall", {0, 0, 3.5f}, {4, 4, 1}, {{"layer", 8}})});
  const auto hit = physics().linecast({0, 0, 0}, {0, 0, 10}, LayerMask{});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, named("wall"));
  EXPECT_NEAR(hit->point.z, 3, kHitTolerance);
  EXPECT_NEAR(hit->distance, 3, kHitTolerance);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  // A line that ends short of the wall finds nothing.
  EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 2.9f}, LayerMask{}));
  // Moved by code, the wall is found at its new place at once.
  named("wall").set_position({0, 0, 6.5f});
  const auto moved = physics().linecast({0, 0, 0}, {0, 0, 10}, LayerMask{});
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->point.z, 6, kHitTolerance);
}

TEST_F(PhysicsCasts, LayerMasksChooseWhatIsHit) {
  start({solid("wall", {0, 0, 3.5f}, {4, 4, 1}, {{"layer", 8}}),
         solid("hidden", {0, 0, 1.5f}, {4, 4, 1}, {{"layer", kIgnoreRaycastLayer}})});
  struct Case {
    const char* what;
    LayerMask mask;
    const char* hit;  // nullptr: nothing
  };
  for (const Case& c : {Case{"every layer", LayerMask{}, "hidden"},
                        Case{"layer 8 only", LayerMask{1u << 8}, "wall"},
                        Case{"all but 8 and 2", LayerMask{~((1u << 8) | (1u << 2))}, nullptr},
                        Case{"empty mask", LayerMask{0}, nullptr},
                        Case{"default layers skip layer 2", kDefaultLayers, "wall"}}) {
    SCOPED_TRACE(c.what);
    const auto hit = physics().linecast({0, 0, 0}, {0, 0, 10}, c.mask);
    ASSERT_EQ(hit.has_value(), c.hit != nullptr);
    if (hit) {
      EXPECT_EQ(hit->object.name(), c.hit);
    }
  }
}

TEST_F(PhysicsCasts, RayCastAllReturnsEveryColliderOnTheRayNearestFirst) {
  // Near faces at 1.5, 4.5 and 7.5; the trigger zone and the box off the
  // ray are not hit. "far" comes first in the file to show the order is by
  // distance.
  start({solid("far", {0, 0, 8}, {1, 1, 1}), solid("near", {0, 0, 2}, {1, 1, 1}), solid("mid", {0, 0, 5}, {1, 1, 1}),
         obj("zone", {0, 0, 3}, {{"collider", box({1, 1, 1}, true)}}), solid("aside", {5, 0, 5}, {1, 1, 1})});
  const auto all = physics().raycast_all({0, 0, 0}, {0, 0, 2}, kUnlimited, LayerMask{});
  ASSERT_EQ(names(all), (std::vector<std::string>{"near", "mid", "far"}));
  EXPECT_NEAR(all[0].point.z, 1.5f, kHitTolerance);
  EXPECT_NEAR(all[1].point.z, 4.5f, kHitTolerance);
  EXPECT_NEAR(all[2].distance, 7.5f, kHitTolerance);
  EXPECT_EQ(names(physics().raycast_all({0, 0, 0}, {0, 0, 1}, 5, LayerMask{})),
            (std::vector<std::string>{"near", "mid"}));
  // From inside "near" that box is not hit, as a cast from inside a
  // character's capsule does not find the character.
  EXPECT_EQ(names(physics().raycast_all({0, 0, 2}, {0, 0, 1}, kUnlimited, LayerMask{})),
            (std::vector<std::string>{"mid", "far"}));
  const auto nearest = physics().raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, LayerMask{});
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->object.name(), "near");
}

TEST_F(PhysicsCasts, CollidersTakeTheirObjectsRotationScaleAndCentre) {
  struct Case {
    const char* what;
    Json object;
    float near_face;
  };
  const Case cases[] = {
      // A unit cube turned 45 degrees about y shows its edge, 0.7071 nearer.
      {"turned", obj("it", {0, 0, 5}, {{"rotation", {0, 45, 0}}, {"collider", box({1, 1, 1})}}), 5 - std::sqrt(0.5f)},
      {"scaled", obj("it", {0, 0, 5}, {{"scale", {2, 2, 2}}, {"collider", box({1, 1, 1})}}), 4},
      {"centre moved", obj("it", {0, 0, 5}, {{"collider", {{"shape", "box"}, {"center", {0, 0, -1}}}}}), 3.5f},
      {"sphere", obj("it", {0, 0, 5}, {{"collider", {{"shape", "sphere"}, {"radius", 0.75f}}}}), 4.25f},
      // A capsule lies along its object's y; turned 90 degrees about x it
      // points at the caster with a rounded end 1.5 from its centre.
      {"capsule", obj("it", {0, 0, 5}, {{"rotation", {90, 0, 0}}, {"collider", {{"shape", "capsule"}, {"radius", 0.5f}, {"height", 3}}}}), 3.5f},
      {"child of a moved parent", obj("parent", {0, 0, 2}, {{"children", {obj("it", {0, 0, 3}, {{"collider", box({1, 1, 1})}})}}}), 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start({c.object});
    const auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 20, LayerMask{});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.name(), "it");
    EXPECT_NEAR(hit->point.z, c.near_face, kHitTolerance);
  }
}

TEST_F(PhysicsCasts, DownwardRayTestFindsTheFloorBelowTheCharacterNotTheCharacter) {
  // The character's capsule ends exactly at its position, 0.01 above the
  // floor: a ray of 0.2 straight down finds the floor, 0.01 away.
  start({solid("floor", {0, -0.5f, 0}, {10, 1, 10}),
         obj("hero", {0, 0.01f, 0}, {{"mover", {{"radius", 0.5f}, {"height", 2}, {"center", {0, 1, 0}}}}})});
  const Vec3 down{0, -1, 0};
  const auto hit = physics().raycast(named("hero").position(), down, 0.2f, kDefaultLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object.name(), "floor");
  EXPECT_NEAR(hit->distance, 0.01f, kHitTolerance);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
  EXPECT_FALSE(physics().raycast({0, 0.3f, 0}, down, 0.2f, kDefaultLayers));
  // Seen from the side, the character's capsule is there to hit.
  const auto side = physics().raycast({-5, 1, 0}, {1, 0, 0}, 10, kDefaultLayers);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->object.name(), "hero");
  EXPECT_NEAR(side->point.x, -0.5f, kHitTolerance);
}

TEST_F(PhysicsCasts, ScreenPointsMakeRaysFromTheMainCamera) {
  // 60 degrees of vertical view: the top edge of the screen is 30 degrees
  // up (tan 0.57735); 1280 x 720 makes the side edges tan 30 x 16/9 away.
  start({obj("side", {50, 0, 0}, {{"camera", {{"main", false}}}}),
         obj("eye", {0, 1, -10}, {{"camera", {{"main", true}, {"fov", 60}}}}),
         solid("target", {0, 1, 0}, {1, 1, 1})});
  const Vec2 screen{1280, 720};
  struct Case {
    Vec2 point;
    float x_per_z, y_per_z;
  };
  const float up = std::tan(30 * kDegToRad);
  for (const Case& c : {Case{{640, 360}, 0, 0}, Case{{640, 720}, 0, up}, Case{{1280, 360}, up * 16 / 9, 0},
                        Case{{0, 0}, -up * 16 / 9, -up}}) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    const auto ray = physics().screen_point_to_ray(c.point, screen);
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->origin.z, -10, 1e-5f);
    EXPECT_NEAR(ray->direction.length(), 1, 1e-5f);
    EXPECT_NEAR(ray->direction.x / ray->direction.z, c.x_per_z, 1e-4f);
    EXPECT_NEAR(ray->direction.y / ray->direction.z, c.y_per_z, 1e-4f);
  }
  // A click in the middle of the screen lands on the target's near face.
  const auto ray = physics().screen_point_to_ray({640, 360}, screen);
  const auto hits = physics().raycast_all(ray->origin, ray->direction, kUnlimited, kDefaultLayers);
  ASSERT_EQ(names(hits), std::vector<std::string>{"target"});
  EXPECT_NEAR(hits[0].point.z, -0.5f, kHitTolerance);

  // Without an active main camera the first active camera serves; without
  // any camera there is no ray.
  named("eye").set_active(false);
  EXPECT_NEAR(physics().screen_point_to_ray({640, 360}, screen)->origin.x, 50, 1e-5f);
  named("side").set_active(false);
  EXPECT_FALSE(physics().screen_point_to_ray({640, 360}, screen));
}

TEST_F(PhysicsCasts, TurnedCameraLooksWhereItFaces) {
  start({obj("eye", {0, 0, 0}, {{"rotation", {0, 90, 0}}, {"camera", Json::object()}})});
  const auto ray = physics().screen_point_to_ray({640, 360}, {1280, 720});
  ASSERT_TRUE(ray);
  EXPECT_NEAR(ray->direction.x, 1, 1e-5f);
  EXPECT_NEAR(ray->direction.z, 0, 1e-5f);
}

}  // namespace
}  // namespace zd::physics_test
