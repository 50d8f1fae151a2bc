/*
 * Implements the vector, colour and quaternion arithmetic that is not inline. Euler angles become
 * a quaternion as a product of three axis rotations, while to_euler and look_rotation work through
 * rotation matrix entries. Directions too short to normalise give a zero vector or the identity
 * rotation instead of dividing by almost nothing.
 */
#include "platform/math.hpp"

#include <algorithm>

namespace zd {

Vec3 Vec3::normalized() const {
  const float len = length();
  return len > 1e-5f ? *this / len : Vec3{};
}

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// The factor is not clamped, so values outside 0 to 1 extrapolate beyond the end points.
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

float wrap_degrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360 in float, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Quat Quat::angle_axis(float deg, Vec3 axis) {
  const Vec3 n = axis.normalized();
  const float half = deg * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float pitch, float yaw, float roll) {
  // yaw * pitch * roll: roll is applied first.
  return angle_axis(yaw, Vec3::up()) * angle_axis(pitch, Vec3::right()) *
         angle_axis(roll, Vec3::forward());
}

// The product applies b first and then a, so the order of operands matters.
Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Gives the same result as q * v * inverse(q) with two cross products. It holds only for a unit
// quaternion.
Vec3 operator*(Quat q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Quat Quat::normalized() const {
  const float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-12f) return {};
  return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::to_euler() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  const float m02 = 2 * (x * z + w * y);
  const float m12 = 2 * (y * z - w * x);
  const float m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + w * z);
  const float m11 = 1 - 2 * (x * x + z * z);
  const float m00 = 1 - 2 * (y * y + z * z);
  const float m20 = 2 * (x * z - w * y);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float pitch = std::asin(sx);
  float yaw, roll;
  if (std::fabs(sx) < 0.99999f) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {  // looking straight up or down: fold roll into yaw
    // Near 90 degrees of pitch, yaw and roll turn about the same axis and the usual atan2
    // arguments approach zero, so yaw is read from the first column instead.
    yaw = std::atan2(-m20, m00);
    roll = 0;
  }
  return {wrap_degrees(pitch * kRadToDeg), wrap_degrees(yaw * kRadToDeg),
          wrap_degrees(roll * kRadToDeg)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqr_length() < 1e-10f) return {};
  Vec3 r = cross(up, f);
  // With forward parallel to up the cross product vanishes, so +z stands in: looking straight up
  // gives r = (-1, 0, 0).
  if (r.sqr_length() < 1e-10f) r = cross(Vec3::forward(), f);
  r = r.normalized();
  const Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quat q;
  const float trace = m00 + m11 + m22;
  // Each branch derives a large component first, so that s stays well away from zero as a divisor.
  // The identity matrix has trace 3, giving s = 4 and w = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace zd
