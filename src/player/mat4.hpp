#pragma once
// Column-major 4x4 matrices for the renderer, in the scene's convention (+x
// right, +y up, +z forward): the projections map +z into the screen.
#include <array>

#include "platform/math.hpp"

namespace zd {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scaling(Vec3 s);
  static Mat4 rotation(Quat q);
  // Position, rotation and scale as a transform applies them: scale first.
  static Mat4 trs(Vec3 t, Quat q, Vec3 s);
  // The inverse of a camera's unscaled transform: world to view space.
  static Mat4 view(Vec3 eye, Quat rotation);
  // `fov_deg` is the vertical field of view.
  static Mat4 perspective(float fov_deg, float aspect, float near, float far);
  static Mat4 orthographic(float left, float right, float bottom, float top, float near, float far);

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  Vec3 transform_point(Vec3 p) const;
  // The clip-space point divided by w; w itself in `w_out` when asked.
  Vec3 project(Vec3 p, float* w_out = nullptr) const;
};

}  // namespace zd
