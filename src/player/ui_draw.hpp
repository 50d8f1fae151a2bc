#pragma once
// The interface's drawing primitives: rounded panels, glyphs from the atlas
// and the moving test picture, gathered in one vertex batch and drawn in
// submission order, a program for each kind. Requires a current OpenGL 3.3 context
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
  // `soft` units of edge blur, for drop shadows. `covered`: an opaque panel
  // will be drawn over its inside, so only the rim that shows is drawn.
  void panel(const Quad& q, Color c, float radius, float soft = 0, bool covered = false);
  // A glyph's picture from the atlas, given in atlas pixels.
  void glyph(const Quad& q, const text::AtlasGlyph& g, Color c);
  // Colour bars that move with `phase`, the simulated video stream.
  void test_picture(const Quad& q, float phase);

  // Whether the batch's units are the window's pixels (the screen) or not
  // (a world rectangle): whole pixels allow cheaper glyphs and panels.
  void pixel_space(bool on) { pixel_space_ = on; }
  // Until the next call, what is drawn turns by `degrees` about `centre`,
  // counter-clockwise as seen (the batch's y runs down); 0 turns nothing.
  // Only corners move: a quad's own coordinates stay, so its rounded
  // corners and edges are drawn as they would be upright.
  void turn(float degrees, float cx, float cy);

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
  void flat(const Quad& q, Color c);
  // A piece of a rounded panel: its corner and edge are those of `whole`.
  void push_part(const Quad& whole, const Quad& part, Color c, float radius, float soft);

  // kOpaque is kFlat drawn without blending: nothing shows through it.
  enum Mode { kPanel, kGlyph, kPicture, kFlat, kExactGlyph, kOpaque, kModes };
  struct Program {
    GLuint id = 0;
    GLint matrix_at = -1;
  };
  Program programs_[kModes];
  GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
  GLint atlas_at_ = -1, atlas_size_at_ = -1, exact_atlas_at_ = -1;
  bool pixel_space_ = true;
  bool turned_ = false;
  float turn_cos_ = 1, turn_sin_ = 0, turn_cx_ = 0, turn_cy_ = 0;
  uint64_t uploaded_ = UINT64_MAX;
  int atlas_size_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace zd::ui
