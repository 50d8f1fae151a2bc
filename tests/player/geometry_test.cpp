// The renderer's matrices and generated meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "player/mat4.hpp"
#include "player/meshes.hpp"

namespace zd {
namespace {

void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mat4, ViewUndoesTheCameraTransform) {
  const Vec3 eye{3, 4, -5};
  const Quat q = Quat::euler(20, 35, 0);
  const Mat4 view = Mat4::view(eye, q);
  // A point one unit in front of the camera lies on its +z axis.
  expect_near(view.transform_point(eye + q * Vec3{0, 0, 1}), {0, 0, 1});
  expect_near(view.transform_point(eye + q * Vec3{2, 0, 0}), {2, 0, 0});
  expect_near(view.transform_point(eye), {0, 0, 0});
}

TEST(Mat4, PerspectiveMapsNearAndFarToTheDepthRange) {
  const Mat4 p = Mat4::perspective(60, 16.0f / 9.0f, 0.5f, 100);
  EXPECT_NEAR(p.project({0, 0, 0.5f}).z, -1, 1e-4);
  EXPECT_NEAR(p.project({0, 0, 100}).z, 1, 1e-3);
  // The top edge of a 60 degree view at distance d is d * tan(30 degrees).
  EXPECT_NEAR(p.project({0, 10 * std::tan(30 * kDegToRad), 10}).y, 1, 1e-4);
  // Points behind the camera have a negative w and are clipped.
  float w = 0;
  p.project({0, 0, -3}, &w);
  EXPECT_LT(w, 0);
}

TEST(Mat4, TrsScalesThenRotatesThenMoves) {
  const Mat4 m = Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), {2, 1, 1});
  // The scaled local +x (2 units) turns toward -z under a 90 degree yaw
  // (+z turns toward +x), then moves.
  expect_near(m.transform_point({1, 0, 0}), {10, 0, -2});
  expect_near(m.transform_point({0, 0, 1}), {11, 0, 0});
}

TEST(Mat4, OrthographicMapsItsBoxOntoClipSpace) {
  const Mat4 o = Mat4::orthographic(-2, 6, -1, 3, 0, 10);
  expect_near(o.project({-2, -1, 0}), {-1, -1, -1});
  expect_near(o.project({6, 3, 10}), {1, 1, 1});
}

struct MeshCase {
  const char* name;
  Vec3 half_extent;
};

class MeshShape : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShape, FitsItsBoundsAndFacesOutward) {
  const auto mesh = make_mesh(GetParam().name);
  ASSERT_TRUE(mesh);
  ASSERT_FALSE(mesh->indices.empty());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const auto& v : mesh->vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    EXPECT_NEAR(v.normal.length(), 1, 1e-3) << GetParam().name;
  }
  expect_near(hi, GetParam().half_extent, 1e-3f);
  expect_near(lo, -GetParam().half_extent, 1e-3f);
  // Every mesh is convex around its centre, so an outward face's normal
  // points away from it; a flat plane faces up.
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    const Vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
               c = mesh->vertices[mesh->indices[i + 2]].position;
    const Vec3 n = cross(b - a, c - a);
    if (n.length() < 1e-7f) continue;
    const Vec3 centre = (a + b + c) / 3;
    const Vec3 out = std::string_view(GetParam().name) == "plane" ? Vec3{0, 1, 0} : centre;
    EXPECT_GT(dot(n, out), 0) << GetParam().name << " triangle " << i / 3;
    // The vertex normals agree with the face's side.
    EXPECT_GT(dot(n, mesh->vertices[mesh->indices[i]].normal), 0) << GetParam().name << " triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshShape,
                         ::testing::Values(MeshCase{"box", {0.5f, 0.5f, 0.5f}}, MeshCase{"sphere", {0.5f, 0.5f, 0.5f}},
                                           MeshCase{"cylinder", {0.5f, 0.5f, 0.5f}},
                                           MeshCase{"capsule", {0.5f, 1.0f, 0.5f}}, MeshCase{"plane", {0.5f, 0, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Meshes, EveryNamedMeshIsMadeAndUnknownNamesAreNot) {
  for (auto name : mesh_names()) EXPECT_TRUE(make_mesh(name)) << name;
  EXPECT_FALSE(make_mesh("teapot"));
  EXPECT_FALSE(make_mesh(""));
}

}  // namespace
}  // namespace zd
