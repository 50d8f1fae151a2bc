#pragma once
// The interface's drawing primitives: rounded panels, glyphs from the atlas
// and the moving test picture, gathered in one vertex batch and drawn with
// one program in submission order. Requires a current OpenGL 3.3 context
// for its whole life.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.hpp"
#include "player/text_atlas.hpp"

namespace zd::ui {

// A rectangle in the batch's coordinates: window pixels (y down) on the
// screen, plane units for a world rectangle.
struct Quad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class UiDraw {
 public:
  UiDraw();
  ~UiDraw();
  UiDraw(const UiDraw&) = delete;
  UiDraw& operator=(const UiDraw&) = delete;

  // A filled panel with rounded corners (radius in the batch's units) and
  // `soft` units of edge blur, for drop shadows.
  void panel(const Quad& q, Color c, float radius, float soft = 0);
  // A glyph's picture from the atlas, given in atlas pixels.
  void glyph(const Quad& q, const text::AtlasGlyph& g, Color c);
  // Colour bars that move with `phase`, the simulated video stream.
  void test_picture(const Quad& q, float phase);

  // Draws everything gathered since the last call with `matrix` (column
  // major) mapping the batch's coordinates to clip space, then empties it.
  void flush(const std::array<float, 16>& matrix, text::GlyphAtlas& atlas);
  // The matrix for window pixels with the origin at the top-left.
  static std::array<float, 16> pixels(int width, int height);

 private:
  struct Vertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    float lx, ly;  // position from the quad's centre
    float hx, hy;  // half size
    float radius, soft, mode;
  };
  void push(const Quad& q, Color c, float mode, float radius, float soft, float u0, float v0, float u1,
            float v1);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  GLint matrix_at_ = -1, atlas_at_ = -1, atlas_size_at_ = -1;
  uint64_t uploaded_ = UINT64_MAX;
  int atlas_size_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace zd::ui
