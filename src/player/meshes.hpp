#pragma once
// The meshes scene data names, generated: each fits a unit cube centred on
// its object (the capsule is two units tall, as a standing character is),
// so an object's scale gives its size.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace zd {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, wound clockwise seen from outside
};

MeshData make_box();
MeshData make_sphere(int rings = 12, int segments = 20);
MeshData make_cylinder(int segments = 20);
MeshData make_capsule(int rings = 6, int segments = 16);
MeshData make_plane();
// Names as scene data gives them; nothing for a name we do not know.
std::optional<MeshData> make_mesh(std::string_view name);
const std::vector<std::string_view>& mesh_names();

}  // namespace zd
