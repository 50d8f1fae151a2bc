/*
 * Turns collider and mover settings into scaled solid dimensions, builds Bullet shapes from them,
 * and answers point and ray queries with exact arithmetic on those same dimensions. The two
 * dimension functions do all the scaling and clamping, so the later steps take sizes as they come.
 * The queries work in the shape's own frame; only the entry overload of the point test converts
 * from world space itself. Nothing here keeps state.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/bullet_parts.hpp"

namespace zd::bullet {

namespace {
// Points this close to a surface count as on it.
constexpr float kSurfaceTolerance = 1e-4f;
// Bullet rounds a box's edges by its margin; small boxes get a smaller one
// so they keep their size.
constexpr float kBoxMargin = 0.04f;
// A solid thinner than this is kept at this size: Bullet cannot work with
// flat shapes.
constexpr float kMinExtent = 1e-3f;

Vec3 abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

ShapeDims collider_dims(const Collider& c, Vec3 world_scale) {
  const Vec3 s = abs(world_scale);
  ShapeDims d;
  d.kind = c.shape;
  switch (c.shape) {
    case ColliderShape::Box:
      // The minimum applies to the full size before halving, so a flat side ends with a half
      // extent of 0.0005.
      d.half_extents = {std::max(std::fabs(c.size.x) * s.x, kMinExtent) / 2,
                        std::max(std::fabs(c.size.y) * s.y, kMinExtent) / 2,
                        std::max(std::fabs(c.size.z) * s.z, kMinExtent) / 2};
      break;
    case ColliderShape::Sphere:
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 2, 3) gives 1.5.
      d.radius = std::max(std::fabs(c.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      break;
    case ColliderShape::Capsule: {
      d.radius = std::max(std::fabs(c.radius) * std::max(s.x, s.z), kMinExtent);
      const float height = std::fabs(c.height) * s.y;
      // The height counts both round ends: height 2 with radius 0.5 leaves a half height of 0.5. A
      // height below twice the radius clamps to 0, which makes a sphere.
      d.half_height = std::max(height / 2 - d.radius, 0.0f);
      break;
    }
  }
  return d;
}

ShapeDims mover_dims(const MoverPart& m, Vec3 world_scale, float inflate) {
  Collider c;
  c.shape = ColliderShape::Capsule;
  c.radius = m.radius;
  c.height = m.height;
  ShapeDims d = collider_dims(c, world_scale);
  // Added after scaling, so the skin is in world units; the straight part keeps its length while
  // the round ends reach further too.
  d.radius += inflate;
  return d;
}

std::unique_ptr<btConvexShape> make_shape(const ShapeDims& d) {
  switch (d.kind) {
    case ColliderShape::Box: {
      auto box = std::make_unique<btBoxShape>(to_bt(d.half_extents));
      const float smallest = std::min({d.half_extents.x, d.half_extents.y, d.half_extents.z});
      // The margin stays within half the thinnest half extent: 0.05 gives 0.025, while 0.08 or
      // more gives the full 0.04.
      box->setMargin(std::min(kBoxMargin, smallest / 2));
      return box;
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(d.radius);
    case ColliderShape::Capsule:
      return std::make_unique<btCapsuleShape>(d.radius, 2 * d.half_height);
  }
  return nullptr;
}

bool contains(const ShapeDims& d, Vec3 p) {
  const float t = kSurfaceTolerance;
  switch (d.kind) {
    case ColliderShape::Box:
      return std::fabs(p.x) <= d.half_extents.x + t && std::fabs(p.y) <= d.half_extents.y + t &&
             std::fabs(p.z) <= d.half_extents.z + t;
    case ColliderShape::Sphere:
      return p.length() <= d.radius + t;
    case ColliderShape::Capsule: {
      // The nearest point on the capsule's middle segment, which reduces the test to a sphere
      // around that point.
      const float y = std::clamp(p.y, -d.half_height, d.half_height);
      return (p - Vec3{0, y, 0}).length() <= d.radius + t;
    }
  }
  return false;
}

namespace {

// Solves the quadratic for a unit direction, taking the smaller root. Radius 1 at the origin, seen
// from z = -3 along +z: b = -3, disc = 1, t = 2, normal (0, 0, -1). A start inside gives a
// negative t and no hit.
std::optional<RayEntry> sphere_entry(Vec3 centre, float r, Vec3 o, Vec3 dir) {
  const Vec3 rel = o - centre;
  const float b = dot(rel, dir);
  const float disc = b * b - (rel.sqr_length() - r * r);
  if (disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0) return std::nullopt;
  return RayEntry{t, (rel + dir * t) / r};
}

// Clips the ray against three slabs: it is inside the box from the latest entry to the earliest
// exit, and the axis entered last gives the normal.
std::optional<RayEntry> box_entry(Vec3 h, Vec3 o, Vec3 dir) {
  const float half[3] = {h.x, h.y, h.z};
  const float org[3] = {o.x, o.y, o.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab never crosses its faces, so it either misses outright or the
    // slab sets no limit; this also avoids dividing by zero.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(org[i]) > half[i]) return std::nullopt;
      continue;
    }
    const float t1 = (-half[i] - org[i]) / d[i];
    const float t2 = (half[i] - org[i]) / d[i];
    if (std::min(t1, t2) > enter) {
      enter = std::min(t1, t2);
      axis = i;
    }
    leave = std::min(leave, std::max(t1, t2));
  }
  if (axis < 0 || enter > leave || enter < 0) return std::nullopt;
  Vec3 n;
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = d[axis] > 0 ? -1.0f : 1.0f;
  return RayEntry{enter, n};
}

// A capsule is a cylinder with a sphere at each end; a ray enters it where
// it first enters any of the three.
std::optional<RayEntry> capsule_entry(float r, float h, Vec3 o, Vec3 dir) {
  std::optional<RayEntry> best;
  auto keep = [&](std::optional<RayEntry> e) {
    if (e && (!best || e->distance < best->distance)) best = e;
  };
  // Zero when the ray runs along the axis; only the end spheres can then be entered first.
  const float a = dir.x * dir.x + dir.z * dir.z;
  if (a > 1e-12f) {
    const float b = o.x * dir.x + o.z * dir.z;
    const float disc = b * b - a * (o.x * o.x + o.z * o.z - r * r);
    if (disc >= 0) {
      const float t = (-b - std::sqrt(disc)) / a;
      const Vec3 p = o + dir * t;
      // Beyond the straight part the side hit is not on the capsule. No flat end caps need
      // testing, as they lie inside the spheres.
      if (t >= 0 && std::fabs(p.y) <= h) keep(RayEntry{t, Vec3{p.x, 0, p.z} / r});
    }
  }
  keep(sphere_entry({0, h, 0}, r, o, dir));
  keep(sphere_entry({0, -h, 0}, r, o, dir));
  return best;
}

}  // namespace

std::optional<RayEntry> ray_entry(const ShapeDims& d, Vec3 origin, Vec3 dir) {
  switch (d.kind) {
    case ColliderShape::Box:
      return box_entry(d.half_extents, origin, dir);
    case ColliderShape::Sphere:
      return sphere_entry({}, d.radius, origin, dir);
    case ColliderShape::Capsule:
      return capsule_entry(d.radius, d.half_height, origin, dir);
  }
  return std::nullopt;
}

bool contains(const Entry& e, Vec3 world_point) {
  // The body's transform carries no scale, so distances and the surface tolerance stay in world
  // units.
  const btVector3 local = e.transform().invXform(to_bt(world_point));
  return contains(e.spec.dims, from_bt(local));
}

}  // namespace zd::bullet
