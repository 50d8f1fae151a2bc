#pragma once
// Small value types for positions, rotations and colours. Rotations follow the
// scene convention: y is up, +z forward, +x right; positive yaw turns +z toward
// +x, positive pitch tilts +z downward, positive roll turns +x toward +y.
#include <cmath>

namespace zd {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  friend bool operator==(Vec3, Vec3) = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  float sqr_length() const { return x * x + y * y + z * z; }
  Vec3 normalized() const;
  static Vec3 up() { return {0, 1, 0}; }
  static Vec3 forward() { return {0, 0, 1}; }
  static Vec3 right() { return {1, 0, 0}; }
};

float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
float distance(Vec3 a, Vec3 b);
Vec3 lerp(Vec3 a, Vec3 b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};
Color lerp(Color a, Color b, float t);

// Unit quaternion. Euler angles are applied roll first, then pitch, then yaw.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static Quat identity() { return {}; }
  static Quat euler(float pitch_deg, float yaw_deg, float roll_deg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  static Quat angle_axis(float deg, Vec3 axis);
  // Rotation whose +z points along `forward` with +y as close to `up` as possible.
  static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
  // Euler degrees, each in [0, 360).
  Vec3 to_euler() const;
  Quat normalized() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  friend Quat operator*(Quat a, Quat b);
  friend Vec3 operator*(Quat q, Vec3 v);
};

// Wraps an angle in degrees into [0, 360).
float wrap_degrees(float deg);

}  // namespace zd
