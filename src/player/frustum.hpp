#pragma once
// Leaving out what the camera cannot see before it costs the driver any
// work: a software rasteriser transforms and bins every triangle it is
// given, on screen or not.
#include <array>
#include <string_view>
#include <vector>

#include "player/mat4.hpp"

namespace zd {

struct DrawItem;

// The six planes of a view-projection's clip volume, each (a, b, c, d) with
// a point inside when a*x + b*y + c*z + d >= 0 (unit normals).
class Frustum {
 public:
  explicit Frustum(const Mat4& view_projection);
  // False only when the sphere lies wholly outside one of the planes.
  bool may_see(Vec3 centre, float radius) const;

 private:
  std::array<std::array<float, 4>, 6> planes_{};
};

// The radius of a sphere about an item's centre that holds its whole mesh.
float bounding_radius(std::string_view mesh, const Mat4& model);

// Keeps the items that may show: inside the frustum and nearer to `eye`
// than `reach` (where the fog has swallowed everything) at some point.
void keep_visible(std::vector<DrawItem>& items, const Frustum& frustum, Vec3 eye, float reach);

// Orders opaque items so that what is drawn first hides what comes after:
// by the distance to their far side, so small near things go first and
// the ground, reaching far behind everything, goes last. Hidden pixels then
// fail the depth test before they are shaded.
void near_first(std::vector<DrawItem>& items, Vec3 eye);

}  // namespace zd
