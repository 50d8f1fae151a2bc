/*
 * Generates the primitive meshes as indexed triangles with normals. The shapes are put together
 * from quads, revolved bands and flat discs, each appending its own vertices to one MeshData and
 * passing their indices to add_triangle. That function alone settles the winding, from an outward
 * direction, so the builders may list corners in either order. Parts repeat the vertices along
 * their common edges, which lets a cylinder's rim carry both a side and a cap normal.
 */
#include "player/meshes.hpp"

#include <cmath>

namespace zd {

namespace {

constexpr float kPi = 3.14159265358979f;

// Faces whose cross product points away from the centre face outward; the
// renderer treats clockwise-on-screen as front because the scene's axes are
// left-handed.
void add_triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  // For (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1); with outward (0,0,-1) the dot is
  // -1, so b and c trade places. Just the sign counts, so outward need not have unit length.
  if (dot(cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t add_vertex(MeshData& m, Vec3 p, Vec3 n) {
  m.vertices.push_back({p, n});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void add_quad(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
  // u and v reach from the centre to the edges, so the quad measures 2u by 2v. The corners go
  // round in order, which makes i0-i2 a diagonal both triangles can share.
  const uint32_t i0 = add_vertex(m, centre - u - v, normal);
  const uint32_t i1 = add_vertex(m, centre + u - v, normal);
  const uint32_t i2 = add_vertex(m, centre + u + v, normal);
  const uint32_t i3 = add_vertex(m, centre - u + v, normal);
  add_triangle(m, i0, i1, i2, normal);
  add_triangle(m, i0, i2, i3, normal);
}

// A ring strip between two latitudes of a surface of revolution about y;
// the normals are given at angle 0 and turned about y with each segment.
void add_band(MeshData& m, int segments, float y0, float r0, Vec3 n0_at, float y1, float r1, Vec3 n1_at) {
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    // Takes v.x as the whole radial part and ignores v.z, so the normals passed in must have z =
    // 0.
    auto around = [](Vec3 v, float a) { return Vec3{v.x * std::cos(a), v.y, v.x * std::sin(a)}; };
    const Vec3 p00{r0 * std::cos(a0), y0, r0 * std::sin(a0)}, p01{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
    const Vec3 p10{r1 * std::cos(a0), y1, r1 * std::sin(a0)}, p11{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
    const uint32_t i00 = add_vertex(m, p00, around(n0_at, a0)), i01 = add_vertex(m, p01, around(n0_at, a1));
    const uint32_t i10 = add_vertex(m, p10, around(n1_at, a0)), i11 = add_vertex(m, p11, around(n1_at, a1));
    const float am = (a0 + a1) * 0.5f;
    // The mean of both rings' normals, turned to the middle of the segment, points outward for
    // both triangles even where the two normals differ.
    const Vec3 out = around((n0_at + n1_at) * 0.5f, am);
    // At a pole one of the two triangles has no area.
    if (r0 > 1e-6f) add_triangle(m, i00, i01, i11, out);
    // A pole's radius comes from a float cosine and can be a hair off zero, hence a small
    // threshold instead of a test against zero.
    if (r1 > 1e-6f) add_triangle(m, i00, i11, i10, out);
  }
}

void add_disc(MeshData& m, int segments, float y, float r, Vec3 normal) {
  // The fan shares this centre vertex. Its winding follows the normal, so one loop serves top and
  // bottom caps alike.
  const uint32_t centre = add_vertex(m, {0, y, 0}, normal);
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    const uint32_t i0 = add_vertex(m, {r * std::cos(a0), y, r * std::sin(a0)}, normal);
    const uint32_t i1 = add_vertex(m, {r * std::cos(a1), y, r * std::sin(a1)}, normal);
    add_triangle(m, centre, i0, i1, normal);
  }
}

// Latitude rings of a sphere of `radius` centred at `cy`, from angle lat0
// to lat1 (radians, -pi/2 at the bottom).
void add_sphere_part(MeshData& m, int rings, int segments, float radius, float cy, float lat0, float lat1) {
  for (int r = 0; r < rings; ++r) {
    // A ring's upper angle is worked out just as the next ring's lower one, so the bands meet
    // without a gap. Six rings from -pi/2 to 0 take steps of 15 degrees.
    const float t0 = lat0 + (lat1 - lat0) * static_cast<float>(r) / static_cast<float>(rings);
    const float t1 = lat0 + (lat1 - lat0) * static_cast<float>(r + 1) / static_cast<float>(rings);
    // The unit direction from the centre serves as normal and, times the radius, as position: its
    // x gives the ring's radius and its y the height above cy.
    const Vec3 n0{std::cos(t0), std::sin(t0), 0}, n1{std::cos(t1), std::sin(t1), 0};
    add_band(m, segments, cy + radius * n0.y, radius * n0.x, n0, cy + radius * n1.y, radius * n1.x, n1);
  }
}

}  // namespace

MeshData make_box() {
  MeshData m;
  // Half the edge length. Each face keeps four vertices of its own for a flat normal, 24 vertices
  // and 36 indices in all.
  const float h = 0.5f;
  add_quad(m, {h, 0, 0}, {0, h, 0}, {0, 0, h}, {1, 0, 0});
  add_quad(m, {-h, 0, 0}, {0, h, 0}, {0, 0, h}, {-1, 0, 0});
  add_quad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  add_quad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
  add_quad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  add_quad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
  return m;
}

MeshData make_sphere(int rings, int segments) {
  MeshData m;
  add_sphere_part(m, rings, segments, 0.5f, 0, -kPi / 2, kPi / 2);
  return m;
}

MeshData make_cylinder(int segments) {
  MeshData m;
  add_band(m, segments, -0.5f, 0.5f, {1, 0, 0}, 0.5f, 0.5f, {1, 0, 0});
  add_disc(m, segments, 0.5f, 0.5f, {0, 1, 0});
  add_disc(m, segments, -0.5f, 0.5f, {0, -1, 0});
  return m;
}

MeshData make_capsule(int rings, int segments) {
  MeshData m;
  // Hemispheres centred at y = -0.5 and 0.5 with radius 0.5 make the ends reach -1 and 1. All
  // three parts need the same segment count for their rims to line up, and `rings` counts each
  // hemisphere separately.
  add_sphere_part(m, rings, segments, 0.5f, -0.5f, -kPi / 2, 0);
  add_band(m, segments, -0.5f, 0.5f, {1, 0, 0}, 0.5f, 0.5f, {1, 0, 0});
  add_sphere_part(m, rings, segments, 0.5f, 0.5f, 0, kPi / 2);
  return m;
}

MeshData make_plane() {
  MeshData m;
  // A single quad facing +y, with no underside.
  add_quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
  return m;
}

std::optional<MeshData> make_mesh(std::string_view name) {
  // Names match exactly, case included; a shape added here belongs in mesh_names too.
  if (name == "box") return make_box();
  if (name == "sphere") return make_sphere();
  if (name == "cylinder") return make_cylinder();
  if (name == "capsule") return make_capsule();
  if (name == "plane") return make_plane();
  return std::nullopt;
}

const std::vector<std::string_view>& mesh_names() {
  static const std::vector<std::string_view> names = {"box", "sphere", "cylinder", "capsule", "plane"};
  return names;
}

}  // namespace zd
