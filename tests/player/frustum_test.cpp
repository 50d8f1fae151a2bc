// What the 3D pass leaves out before drawing: spheres wholly outside the
// camera's view or past the fog, never anything that shows.
#include <gtest/gtest.h>

#include <cmath>

#include "player/frustum.hpp"
#include "player/scene_view.hpp"

namespace zd {
namespace {

// Looking down +z from the origin, 60 degrees high, 16:9, 0.1 to 100 m.
Mat4 camera() { return Mat4::perspective(60, 16.0f / 9, 0.1f, 100) * Mat4::view({}, Quat{}); }

TEST(Frustum, KeepsWhatMayShowAndDropsWhatCannot) {
  const Frustum f(camera());
  // The right edge at 10 m ahead lies at 10 * tan(30) * 16/9, about 10.26 m.
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool seen;
  } cases[] = {
      {"straight ahead", {0, 0, 10}, 1, true},
      {"behind the camera", {0, 0, -10}, 1, false},
      {"behind, but big enough to reach round it", {0, 0, -10}, 15, true},
      {"far off to the right", {30, 0, 10}, 1, false},
      {"just past the right edge, reaching back in", {11, 0, 10}, 1, true},
      {"above the top edge", {0, 12, 10}, 1, false},
      {"beyond the far plane", {0, 0, 150}, 1, false},
      {"straddling the far plane", {0, 0, 100.5f}, 1, true},
      {"at the eye, inside the near plane", {0, 0, 0}, 0.5f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(f.may_see(c.centre, c.radius), c.seen) << c.what;
}

TEST(Frustum, BoundingRadiusHoldsTheWholeScaledAndTurnedMesh) {
  struct Case {
    const char* mesh;
    Vec3 scale;
    float radius;
  } cases[] = {
      {"box", {1, 1, 1}, std::sqrt(0.75f)},
      {"box", {2, 4, 6}, 0.5f * std::sqrt(56.0f)},
      {"capsule", {1, 1, 1}, std::sqrt(1.5f)},
      {"sphere", {0, 0, 0}, 0},
  };
  const Quat turned = Quat::look_rotation(Vec3{1, 0.5f, 0.3f}.normalized());
  for (const auto& c : cases) {
    EXPECT_NEAR(bounding_radius(c.mesh, Mat4::trs({5, 1, 2}, turned, c.scale)), c.radius, 1e-4) << c.mesh;
  }
}

TEST(Frustum, KeepVisibleDropsOnlyWhatIsOutOfViewOrPastReach) {
  auto item = [](Vec3 at, float size) {
    DrawItem d;
    d.mesh = "box";
    d.model = Mat4::trs(at, Quat{}, {size, size, size});
    d.centre = at;
    return d;
  };
  // A ground slab under the camera reaches into view though its centre is
  // behind; a car ahead shows; one behind and one past the reach do not.
  std::vector<DrawItem> items = {item({0, -1, -50}, 200), item({0, 0, 20}, 2), item({0, 0, -20}, 2),
                                 item({0, 0, 80}, 2)};
  keep_visible(items, Frustum(camera()), {}, 60);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].centre.z, -50);  // the ground
  EXPECT_EQ(items[1].centre.z, 20);   // the car
}

TEST(Frustum, NearFirstPutsSmallNearThingsBeforeWhatReachesFarBehind) {
  auto item = [](Vec3 at, Vec3 size) {
    DrawItem d;
    d.mesh = "box";
    d.model = Mat4::trs(at, Quat{}, size);
    d.centre = at;
    return d;
  };
  // Scene order: the ground, a far wall, the car right ahead, a road slab.
  std::vector<DrawItem> items = {item({0, -1, 0}, {400, 1, 400}), item({0, 2, 60}, {4, 4, 1}),
                                 item({0, 0, 6}, {2, 1.5f, 4}), item({0, -0.4f, 20}, {10, 0.2f, 30})};
  near_first(items, {0, 2, 0});
  ASSERT_EQ(items.size(), 4u);
  const float order[] = {6, 20, 60, 0};  // by centre z: car, road, wall, ground
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(items[i].centre.z, order[i]) << i;
}

}  // namespace
}  // namespace zd
