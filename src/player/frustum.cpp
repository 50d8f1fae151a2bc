/*
 * Culls and orders draw items by bounding spheres. Planes taken from the view-projection matrix
 * and a distance limit decide what stays, and the same radius feeds the front-to-back sort.
 */
#include "player/frustum.hpp"

#include <algorithm>
#include <cmath>

#include "player/scene_view.hpp"

namespace zd {

Frustum::Frustum(const Mat4& vp) {
  // Each plane is the fourth row plus or minus one of the others.
  auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  const auto w = row(3);
  int k = 0;
  for (int r = 0; r < 3; ++r)
    for (float sign : {1.0f, -1.0f}) {
      const auto v = row(r);
      std::array<float, 4> p{};
      for (int i = 0; i < 4; ++i) p[static_cast<size_t>(i)] = w[static_cast<size_t>(i)] + sign * v[static_cast<size_t>(i)];
      // Unit normals make the plane value a true distance, which may_see can compare with a
      // radius.
      const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 0)
        for (float& c : p) c /= len;
      planes_[static_cast<size_t>(k++)] = p;
    }
}

// A centre 1.5 outside a plane still passes with radius 2. Spheres near a frustum corner may pass
// without being visible.
bool Frustum::may_see(Vec3 c, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const auto& p) { return p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] >= -radius; });
}

float bounding_radius(std::string_view mesh, const Mat4& model) {
  // Half extents of the generated meshes: a unit cube, the capsule twice as tall.
  const Vec3 half{0.5f, mesh == "capsule" ? 1.0f : 0.5f, 0.5f};
  // A column's length is the scale along that axis, whatever the rotation: a cube scaled by 2 has
  // half extents of 1 and radius 1.73.
  auto column = [&](int c) { return Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.length(); };
  const Vec3 extent{column(0) * half.x, column(1) * half.y, column(2) * half.z};
  return extent.length();
}

void keep_visible(std::vector<DrawItem>& items, const Frustum& frustum, Vec3 eye, float reach) {
  std::erase_if(items, [&](const DrawItem& item) {
    const float r = bounding_radius(item.mesh, item.model);
    // Measures to the sphere's nearest point: with reach 100 and radius 5, a centre at 104 stays
    // and one at 106 goes.
    return !frustum.may_see(item.centre, r) || distance(item.centre, eye) - r > reach;
  });
}

void near_first(std::vector<DrawItem>& items, Vec3 eye) {
  // Sorting light keys computes each distance once and moves each item once; equal keys keep their
  // order.
  std::vector<std::pair<float, size_t>> keys;
  keys.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    keys.emplace_back(distance(items[i].centre, eye) + bounding_radius(items[i].mesh, items[i].model), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DrawItem> sorted;
  sorted.reserve(items.size());
  for (const auto& k : keys) sorted.push_back(std::move(items[k.second]));
  items = std::move(sorted);
}

}  // namespace zd
