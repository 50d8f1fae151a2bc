/*
 * Builds the renderer's transform, camera and projection matrices and applies them to points.
 * Points are column vectors, so translations sit in column 3 and the right-hand factor of a
 * product acts first: projection * view * model carries a model point to clip space. Apart from
 * perspective, the builders rely on a fresh Mat4 being the identity.
 */
#include "player/mat4.hpp"

#include <cmath>

namespace zd {

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::rotation(Quat q) {
  // Columns are the rotated axes, so they follow the quaternion's own
  // convention whatever it is.
  const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
  Mat4 r;
  r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
  r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
  r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  // Scaling the rotation's columns equals rotation * scaling without a full product; t goes in
  // afterwards, unscaled.
  Mat4 r = rotation(q);
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= s.x;
    r.at(row, 1) *= s.y;
    r.at(row, 2) *= s.z;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::view(Vec3 eye, Quat q) {
  // A rotation's inverse is its transpose, so the axes become rows; q must be a unit quaternion.
  // Unrotated with the eye at z = -5, the world origin lands at view z = 5.
  const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
  Mat4 r;
  r.at(0, 0) = x.x, r.at(0, 1) = x.y, r.at(0, 2) = x.z, r.at(0, 3) = -dot(x, eye);
  r.at(1, 0) = y.x, r.at(1, 1) = y.y, r.at(1, 2) = y.z, r.at(1, 3) = -dot(y, eye);
  r.at(2, 0) = z.x, r.at(2, 1) = z.y, r.at(2, 2) = z.z, r.at(2, 3) = -dot(z, eye);
  return r;
}

Mat4 Mat4::perspective(float fov_deg, float aspect, float near, float far) {
  const float f = 1.0f / std::tan(fov_deg * kDegToRad * 0.5f);
  Mat4 r;
  // Clears the identity's 1 at (3, 3) too, so that w becomes exactly the view-space z.
  r.m.fill(0);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // With near 1 and far 3 these entries are 2 and -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3,
  // the ends of the depth range.
  r.at(2, 2) = (far + near) / (far - near);
  r.at(2, 3) = -2.0f * far * near / (far - near);
  r.at(3, 2) = 1;
  return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float near, float far) {
  Mat4 r;
  r.at(0, 0) = 2 / (right - left);
  r.at(1, 1) = 2 / (top - bottom);
  r.at(2, 2) = 2 / (far - near);
  r.at(0, 3) = -(right + left) / (right - left);
  r.at(1, 3) = -(top + bottom) / (top - bottom);
  r.at(2, 3) = -(far + near) / (far - near);
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::project(Vec3 p, float* w_out) const {
  const Vec3 v = transform_point(p);
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  if (w_out) *w_out = w;
  // A negative w, behind a perspective camera, still divides and mirrors the point; w_out lets a
  // caller tell.
  return w != 0 ? v / w : v;
}

}  // namespace zd
