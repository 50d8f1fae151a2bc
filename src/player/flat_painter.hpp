#pragma once
// Flat coloured shapes in window pixels (from the top left), batched into
// one draw per colour change: the HUD's digits, bars and arrow.
#include <vector>

#include "player/gl.hpp"
#include "player/viewport.hpp"

namespace zd {

class FlatPainter {
 public:
  FlatPainter();
  void begin(const Viewport& viewport);
  void rect(float x, float y, float w, float h, Color c);
  void triangle(Vec2 a, Vec2 b, Vec2 c, Color colour);
  // Draws what was added since begin().
  void end();

 private:
  struct Vertex {
    float x, y, r, g, b, a;
  };
  gl::Program program_;
  gl::VertexArray vao_;
  gl::Buffer vbo_;
  std::vector<Vertex> vertices_;
  Viewport viewport_;
};

// Draws a whole number in seven-segment digits with its top left at (x, y);
// answers the width drawn.
float draw_number(FlatPainter& painter, int value, float x, float y, float height, Color c);

}  // namespace zd
