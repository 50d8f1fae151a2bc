#include "player/ui_draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace zd::ui {
namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half;
layout(location = 5) in vec3 a_shape;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half;
flat out vec3 v_shape;
void main() {
  gl_Position = u_matrix * vec4(a_pos, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_half = a_half;
  v_shape = a_shape;
}
)";

// One program per kind of quad: a software rasteriser runs every branch of
// a shader for every pixel, so a shared one would pay for the test
// picture's bars and the panel's corner on each glyph.
constexpr const char* kPanelFragment = R"(#version 330 core
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
flat in vec3 v_shape;
out vec4 frag;
void main() {
  float r = min(v_shape.x, min(v_half.x, v_half.y));
  vec2 q = abs(v_local) - v_half + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float edge = max(fwidth(d), 1e-4) + v_shape.y;
  float a = clamp(0.5 - d / edge, 0.0, 1.0);
  frag = vec4(v_color.rgb, v_color.a * a);
}
)";

constexpr const char* kGlyphFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
uniform float u_atlas_size;
out vec4 frag;
void main() {
  float a = texture(u_atlas, v_uv / u_atlas_size).r;
  frag = vec4(v_color.rgb, v_color.a * a);
}
)";

// Glyphs drawn at their own size on whole pixels read their texel as it
// is, skipping the filter.
constexpr const char* kExactGlyphFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 frag;
void main() {
  float a = texelFetch(u_atlas, ivec2(v_uv), 0).r;
  frag = vec4(v_color.rgb, v_color.a * a);
}
)";

// The inside of a panel, where its edge cannot reach.
constexpr const char* kFlatFragment = R"(#version 330 core
in vec4 v_color;
out vec4 frag;
void main() { frag = v_color; }
)";

constexpr const char* kPictureFragment = R"(#version 330 core
in vec2 v_uv;
in vec2 v_local;
in vec2 v_half;
out vec4 frag;
void main() {
  float phase = v_uv.x;
  vec2 p = v_local / max(v_half, vec2(1e-4)) * 0.5 + 0.5;
  int bar = int(floor(fract(p.x + phase * 0.1) * 7.0));
  vec3 bars[7] = vec3[7](vec3(0.75), vec3(0.75, 0.75, 0.0), vec3(0.0, 0.75, 0.75), vec3(0.0, 0.75, 0.0),
                         vec3(0.75, 0.0, 0.75), vec3(0.75, 0.0, 0.0), vec3(0.0, 0.0, 0.75));
  vec3 c = bars[bar];
  float sweep = abs(p.y - fract(phase * 0.5));
  if (sweep < 0.02) c = vec3(1.0);
  frag = vec4(c, 1.0);
}
)";

GLuint compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("interface shader does not compile: ") + log);
  }
  return s;
}

GLuint link(const char* name, const char* vertex, const char* fragment) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("interface ") + name + " program does not link: " + log);
  }
  return program;
}

}  // namespace

UiDraw::UiDraw() {
  const char* const fragments[kModes] = {kPanelFragment,      kGlyphFragment, kPictureFragment,
                                         kFlatFragment,       kExactGlyphFragment, kFlatFragment};
  const char* const names[kModes] = {"panel", "glyph", "picture", "flat", "exact glyph", "opaque"};
  try {
    for (int m = 0; m < kModes; ++m) {
      programs_[m].id = link(names[m], kVertex, fragments[m]);
      programs_[m].matrix_at = glGetUniformLocation(programs_[m].id, "u_matrix");
    }
  } catch (...) {
    for (auto& p : programs_) glDeleteProgram(p.id);
    throw;
  }
  atlas_at_ = glGetUniformLocation(programs_[kGlyph].id, "u_atlas");
  atlas_size_at_ = glGetUniformLocation(programs_[kGlyph].id, "u_atlas_size");
  exact_atlas_at_ = glGetUniformLocation(programs_[kExactGlyph].id, "u_atlas");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto attr = [](GLuint at, int n, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, offsetof(Vertex, x));
  attr(1, 2, offsetof(Vertex, u));
  attr(2, 4, offsetof(Vertex, r));
  attr(3, 2, offsetof(Vertex, lx));
  attr(4, 2, offsetof(Vertex, hx));
  attr(5, 3, offsetof(Vertex, radius));
  glBindVertexArray(0);
  glGenTextures(1, &texture_);
}

UiDraw::~UiDraw() {
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  for (auto& p : programs_) glDeleteProgram(p.id);
}

void UiDraw::push(const Quad& q, Color c, float mode, float radius, float soft, float u0, float v0, float u1,
                  float v1) {
  const float hx = (q.x1 - q.x0) * 0.5f, hy = (q.y1 - q.y0) * 0.5f;
  const auto ahx = hx < 0 ? -hx : hx, ahy = hy < 0 ? -hy : hy;
  const auto v = [&](float x, float y, float u, float vv, float lx, float ly) {
    return Vertex{x, y, u, vv, c.r, c.g, c.b, c.a, lx, ly, ahx, ahy, radius, soft, mode};
  };
  Vertex a = v(q.x0, q.y0, u0, v0, -ahx, -ahy), b = v(q.x1, q.y0, u1, v0, ahx, -ahy),
         cc = v(q.x1, q.y1, u1, v1, ahx, ahy), d = v(q.x0, q.y1, u0, v1, -ahx, ahy);
  if (turned_) {
    for (Vertex* p : {&a, &b, &cc, &d}) {
      const float dx = p->x - turn_cx_, dy = p->y - turn_cy_;
      p->x = turn_cx_ + dx * turn_cos_ + dy * turn_sin_;
      p->y = turn_cy_ - dx * turn_sin_ + dy * turn_cos_;
    }
  }
  vertices_.insert(vertices_.end(), {a, b, cc, a, cc, d});
}

void UiDraw::turn(float degrees, float cx, float cy) {
  turned_ = degrees != 0;
  const float r = degrees * kDegToRad;
  turn_cos_ = std::cos(r);
  turn_sin_ = std::sin(r);
  turn_cx_ = cx;
  turn_cy_ = cy;
}

void UiDraw::push_part(const Quad& whole, const Quad& part, Color c, float radius, float soft) {
  const float cx = (whole.x0 + whole.x1) * 0.5f, cy = (whole.y0 + whole.y1) * 0.5f;
  const float hx = (whole.x1 - whole.x0) * 0.5f, hy = (whole.y1 - whole.y0) * 0.5f;
  const auto v = [&](float x, float y) {
    return Vertex{x, y, 0, 0, c.r, c.g, c.b, c.a, x - cx, y - cy, hx, hy, radius, soft, kPanel};
  };
  const Vertex a = v(part.x0, part.y0), b = v(part.x1, part.y0), cc = v(part.x1, part.y1), d = v(part.x0, part.y1);
  vertices_.insert(vertices_.end(), {a, b, cc, a, cc, d});
}

void UiDraw::panel(const Quad& q, Color c, float radius, float soft, bool covered) {
  if (c.a <= 0) return;
  if (pixel_space_ && !turned_ && radius <= 0 && soft <= 0) {
    flat(q, c);
    return;
  }
  // The shadow's blur reaches past the quad, so the quad grows by it.
  const Quad g = soft > 0 ? Quad{q.x0 - soft, q.y0 - soft, q.x1 + soft, q.y1 + soft} : q;
  const float r = radius + soft;
  // Turned, the flat quad and the rim pieces lose the pixel grid and the
  // axes they rely on; one whole quad keeps its edges smooth.
  if (turned_) {
    push(g, c, kPanel, r, soft, 0, 0, 0, 0);
    return;
  }
  // Only a rim as wide as the corner and the blur (plus a pixel of edge)
  // needs the rounded-edge shader; the inside is one flat colour, and it
  // is left out altogether where the caller covers it.
  const float rim = pixel_space_ ? std::max(r + soft, 0.0f) + 1.5f : -1;
  const float w = g.x1 - g.x0, h = g.y1 - g.y0;
  if (rim < 0 || 2 * rim >= w || 2 * rim >= h) {
    push(g, c, kPanel, r, soft, 0, 0, 0, 0);
    return;
  }
  const Quad inside{g.x0 + rim, g.y0 + rim, g.x1 - rim, g.y1 - rim};
  if (!covered) push(inside, c, c.a >= 1 ? kOpaque : kFlat, 0, 0, 0, 0, 0, 0);
  // The rim in four pieces; each keeps the whole panel's shape, so the
  // corner and edge work out as for one quad.
  const Quad pieces[4] = {{g.x0, g.y0, g.x1, inside.y0},
                          {g.x0, inside.y1, g.x1, g.y1},
                          {g.x0, inside.y0, inside.x0, inside.y1},
                          {inside.x1, inside.y0, g.x1, inside.y1}};
  for (const Quad& piece : pieces) push_part(g, piece, c, r, soft);
}

void UiDraw::flat(const Quad& q, Color c) {
  // Square corners on the window's pixels have no edge worth smoothing:
  // snapped to whole pixels the panel is one flat quad.
  const Quad snapped{std::round(q.x0), std::round(q.y0), std::round(q.x1), std::round(q.y1)};
  if (snapped.x1 <= snapped.x0 || snapped.y1 <= snapped.y0) return;
  // A flat panel laid exactly over the one before it (stacked flashes, a
  // backdrop over a backdrop) takes on the colour the two blend to, so its
  // pixels are read and written once instead of twice: over a background
  // D, c2 over (c1 over D) is c over D with a = 1 - (1 - a1)(1 - a2) and
  // c = (c2 a2 + c1 a1 (1 - a2)) / a, for colour and for alpha alike.
  if (vertices_.size() >= 6) {
    Vertex* last = &vertices_[vertices_.size() - 6];
    const int mode = static_cast<int>(last->mode + 0.5f);
    if ((mode == kFlat || mode == kOpaque) && last[0].x == snapped.x0 && last[0].y == snapped.y0 &&
        last[2].x == snapped.x1 && last[2].y == snapped.y1) {
      const float a1 = last->a, a2 = std::min(c.a, 1.0f), a = 1 - (1 - a1) * (1 - a2);
      const auto blend = [&](float c1, float c2) { return (c2 * a2 + c1 * a1 * (1 - a2)) / a; };
      const Color merged{blend(last->r, c.r), blend(last->g, c.g), blend(last->b, c.b), a >= 0.999f ? 1.0f : a};
      vertices_.resize(vertices_.size() - 6);
      push(snapped, merged, merged.a >= 1 ? kOpaque : kFlat, 0, 0, 0, 0, 0, 0);
      return;
    }
  }
  push(snapped, c, c.a >= 1 ? kOpaque : kFlat, 0, 0, 0, 0, 0, 0);
}

void UiDraw::glyph(const Quad& q, const text::AtlasGlyph& g, Color c) {
  // A glyph on whole pixels at its own size reads its texels as they are; a
  // shadow nudged by part of a pixel still needs the filter.
  const auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
  const auto own_size = [](float span, int texels) { return std::abs(span - static_cast<float>(texels)) < 1e-3f; };
  const bool exact = pixel_space_ && !turned_ && whole(q.x0) && whole(q.y0) && own_size(q.x1 - q.x0, g.w) &&
                     own_size(q.y1 - q.y0, g.h);
  push(q, c, exact ? kExactGlyph : kGlyph, 0, 0, static_cast<float>(g.x), static_cast<float>(g.y),
       static_cast<float>(g.x + g.w), static_cast<float>(g.y + g.h));
}

void UiDraw::test_picture(const Quad& q, float phase) { push(q, {1, 1, 1, 1}, kPicture, 0, 0, phase, 0, phase, 0); }

std::array<float, 16> UiDraw::pixels(int width, int height) {
  const float w = static_cast<float>(width > 0 ? width : 1), h = static_cast<float>(height > 0 ? height : 1);
  return {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
}

void UiDraw::flush(const std::array<float, 16>& matrix, text::GlyphAtlas& atlas) {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (uploaded_ != atlas.version() || atlas_size_ != atlas.size()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploaded_ = atlas.version();
    atlas_size_ = atlas.size();
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (auto& p : programs_) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.matrix_at, 1, GL_FALSE, matrix.data());
  }
  glUseProgram(programs_[kGlyph].id);
  glUniform1i(atlas_at_, 0);
  glUniform1f(atlas_size_at_, static_cast<float>(atlas.size()));
  glUseProgram(programs_[kExactGlyph].id);
  glUniform1i(exact_atlas_at_, 0);
  // Runs of one kind in submission order, so what was drawn later still
  // lies on top.
  const size_t n = vertices_.size();
  const bool blending = glIsEnabled(GL_BLEND);
  for (size_t first = 0; first < n;) {
    const int mode = std::clamp(static_cast<int>(vertices_[first].mode + 0.5f), 0, kModes - 1);
    size_t last = first;
    while (last < n && static_cast<int>(vertices_[last].mode + 0.5f) == mode) last += 6;
    // Blending reads every pixel back; an opaque colour needs none of it.
    if (blending && mode == kOpaque) glDisable(GL_BLEND);
    glUseProgram(programs_[mode].id);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(last - first));
    if (blending && mode == kOpaque) glEnable(GL_BLEND);
    first = last;
  }
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace zd::ui
