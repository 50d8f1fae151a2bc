#pragma once
// What the 3D pass draws this frame, read from the world: the camera and
// the list of meshes with their transforms and colours.
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "player/mat4.hpp"

namespace zd {

class Engine;

// The main camera: the first active camera marked main, else the first
// active camera; an invalid handle when there is none.
SceneObject main_camera(Engine& engine);

struct CameraView {
  Vec3 eye{0, 10, -15};
  Quat rotation = Quat::look_rotation(Vec3{0, -10, 15}.normalized());
  float fov = 60;
  float near = 0.1f;
  float far = 1500;
  Mat4 view() const { return Mat4::view(eye, rotation); }
  Mat4 projection(float aspect) const { return Mat4::perspective(fov, aspect, near, far); }
};

// The main camera's view; a fixed look at the origin when there is no
// camera, so a scene without one still shows something.
CameraView camera_view(Engine& engine);

struct DrawItem {
  std::string mesh;
  Mat4 model;
  Mat4 normal_matrix;  // upper 3x3 used
  Color color;
  Vec3 centre;  // world position, for sorting
};

struct DrawList {
  std::vector<DrawItem> opaque;
  // Farthest from `eye` first, so nearer surfaces blend over farther ones.
  std::vector<DrawItem> transparent;
};

// Every renderer of an object active in the hierarchy, with its first drawn
// material's colour (white without one); fully transparent ones are left out.
DrawList collect_draws(Engine& engine, Vec3 eye);

}  // namespace zd
