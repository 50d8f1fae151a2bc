#pragma once
// The 3D pass: the scene's meshes lit by its sun and point lights, with
// distance fog into the sky colour and, at the higher quality levels, sun
// shadows and anti-aliasing; drawn at the quality's render scale and then
// scaled onto the window.
#include <map>
#include <string>

#include "player/gl.hpp"
#include "player/quality.hpp"
#include "player/scene_view.hpp"
#include "player/viewport.hpp"

namespace zd {

class Engine;
class InterfacePass;

class SceneRenderer {
 public:
  SceneRenderer();
  // Leaves the picture in the window's framebuffer, bound, at full size.
  void draw(Engine& engine, const Viewport& viewport, InterfacePass* interface);
  // Counted by the last draw, for the developer figures.
  int last_draw_calls() const { return draw_calls_; }

 private:
  struct GpuMesh {
    gl::VertexArray vao;
    gl::Buffer vertices, indices;
    GLsizei count = 0;
  };
  struct Target {
    int width = 0, height = 0, samples = 0;
    gl::Framebuffer fbo;
    gl::Renderbuffer color, depth;
  };
  const GpuMesh* mesh(const std::string& name);
  void ensure_target(int width, int height, int samples);
  void ensure_shadow_map(int size);
  Mat4 shadow_pass(const DrawList& draws, Vec3 focus, Vec3 sun_direction, int size, bool soft);
  void draw_items(const std::vector<DrawItem>& items);

  // One program per shadow mode; `scene_` is the one of this frame.
  gl::Program programs_[3];
  gl::Program depth_;
  const gl::Program* scene_ = nullptr;
  std::map<std::string, GpuMesh, std::less<>> meshes_;
  Target target_;
  gl::Framebuffer shadow_fbo_;
  gl::Texture shadow_map_;
  int shadow_size_ = 0;
  int draw_calls_ = 0;
  bool warned_unknown_mesh_ = false;
};

}  // namespace zd
