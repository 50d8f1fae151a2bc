/*
 * Collects coloured triangles in memory and draws them together in one call. begin stores the
 * viewport and empties the list, the shape calls append vertices, and end uploads and draws them
 * in the order added, so later shapes cover earlier ones. Colour travels with each vertex, which
 * lets shapes of different colours share the batch.
 */
#include "player/flat_painter.hpp"

#include <string>

namespace zd {

namespace {
// Maps window pixels to clip space and flips y: in an 800 by 600 window (0, 0) becomes (-1, 1) and
// (400, 300) becomes (0, 0).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pixel;
layout(location = 1) in vec4 a_color;
uniform vec2 u_size;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = vec4(a_pixel.x / u_size.x * 2.0 - 1.0, 1.0 - a_pixel.y / u_size.y * 2.0, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 330 core
in vec4 v_color;
out vec4 frag_color;
void main() { frag_color = v_color; }
)";
}  // namespace

FlatPainter::FlatPainter()
    : program_("flat shapes", kVertex, kFragment), vao_(gl::make_vertex_array()), vbo_(gl::make_buffer()) {
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // Colour starts after the two position floats, 8 bytes into a 24-byte vertex; a change to Vertex
  // must be matched here.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

void FlatPainter::begin(const Viewport& viewport) {
  viewport_ = viewport;
  vertices_.clear();
}

void FlatPainter::rect(float x, float y, float w, float h, Color c) {
  triangle({x, y}, {x + w, y}, {x + w, y + h}, c);
  triangle({x, y}, {x + w, y + h}, {x, y + h}, c);
}

void FlatPainter::triangle(Vec2 a, Vec2 b, Vec2 c, Color k) {
  for (Vec2 p : {a, b, c}) vertices_.push_back({p.x, p.y, k.r, k.g, k.b, k.a});
}

// Needs a current GL context. Depth test and culling stay off afterwards, so a later 3D pass must
// enable what it needs; blending is switched off again.
void FlatPainter::end() {
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The program must be in use before glUniform2f, which writes to the current program.
  program_.use();
  glUniform2f(program_.uniform("u_size"), static_cast<float>(viewport_.width), static_cast<float>(viewport_.height));
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  vertices_.clear();
}

// Each character advances by 0.75 of the height, and the gap after the last is taken off the
// answer: "12" at height 40 gives 2 * 30 - 8 = 52.
float draw_number(FlatPainter& p, int value, float x, float y, float height, Color c) {
  // Segments a-g, clockwise from the top, then the middle.
  static constexpr unsigned char kDigits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const std::string text = std::to_string(value);
  const float w = height * 0.55f, t = height * 0.12f, gap = height * 0.2f;
  float at = x;
  for (char ch : text) {
    if (ch == '-') {
      p.rect(at, y + height / 2 - t / 2, w, t, c);
      at += w + gap;
      continue;
    }
    // std::to_string of an int yields digits and a leading minus, handled above, so the index
    // stays within 0 to 9.
    const unsigned char s = kDigits[ch - '0'];
    const float half = height / 2;
    if (s & 0x01) p.rect(at, y, w, t, c);
    if (s & 0x02) p.rect(at + w - t, y, t, half, c);
    if (s & 0x04) p.rect(at + w - t, y + half, t, half, c);
    if (s & 0x08) p.rect(at, y + height - t, w, t, c);
    if (s & 0x10) p.rect(at, y + half, t, half, c);
    if (s & 0x20) p.rect(at, y, t, half, c);
    if (s & 0x40) p.rect(at, y + half - t / 2, w, t, c);
    at += w + gap;
  }
  return at - x - gap;
}

}  // namespace zd
