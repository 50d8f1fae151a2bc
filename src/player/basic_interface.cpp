/*
 * Draws the interface as coloured rectangles and finds the button under a point. Both paths get
 * their rectangles from `screen_rect`, which resolves an object's parents in design pixels through
 * `design_rect` and then maps the result to the window, so clicks match what is drawn. Both also
 * walk the world in the same order, in which later objects lie on top.
 */
#include "player/basic_interface.hpp"

#include <vector>

#include "engine/engine.hpp"
#include "player/gl.hpp"

namespace zd {

namespace {

struct DesignRect {
  Vec2 centre;
  Vec2 size;
};

// The rectangle in design pixels (origin at the screen's centre, y up).
std::optional<DesignRect> design_rect(const SceneObject& o) {
  const Rect* r = o.part<Rect>();
  if (!r) return std::nullopt;
  Vec2 origin{};
  Vec2 offset{o.local_position().x, o.local_position().y};
  Vec2 scale{o.local_scale().x, o.local_scale().y};
  // Climbs to the nearest ancestor with a rectangle, whose own placement comes from the recursion.
  // Plain parents on the way add only their position.
  for (SceneObject p = o.parent(); p; p = p.parent()) {
    if (p.part<Rect>()) {
      if (const auto parent = design_rect(p)) {
        origin = parent->centre;
        // Children inherit their canvas's scale, in size and in placement.
        const Vec2 ps{p.local_scale().x, p.local_scale().y};
        scale = {scale.x * ps.x, scale.y * ps.y};
        // The offset gathered so far is in the parent's units, so it is scaled before being added
        // to the parent's centre.
        offset = {offset.x * ps.x, offset.y * ps.y};
      }
      break;
    }
    offset = offset + Vec2{p.local_position().x, p.local_position().y};
  }
  const Vec2 size{r->size.x * scale.x, r->size.y * scale.y};
  const Vec2 pivot_point = origin + offset;
  // The object's position marks its pivot, not its centre. With the pivot point at x = 100, width
  // 200 and pivot 0, the centre lies at 100 + 0.5 * 200 = 200.
  return DesignRect{{pivot_point.x + (0.5f - r->pivot.x) * size.x, pivot_point.y + (0.5f - r->pivot.y) * size.y},
                    size};
}

// Maps pixels counted from the top left to clip space: (0, 0) becomes (-1, 1) and the full window
// size becomes (1, -1).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pixel;
uniform vec2 u_size;
void main() { gl_Position = vec4(a_pixel.x / u_size.x * 2.0 - 1.0, 1.0 - a_pixel.y / u_size.y * 2.0, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
uniform vec4 u_color;
out vec4 frag_color;
void main() { frag_color = u_color; }
)";

class BasicInterface final : public InterfacePass {
 public:
  // Needs a current GL context, as the program, vertex array and buffer are all created here.
  BasicInterface() : program_("basic interface", kVertex, kFragment), vao_(gl::make_vertex_array()), vbo_(gl::make_buffer()) {
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment, so `quad` can refill `vbo_`
    // without describing the layout again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
  }

  void draw(Engine& engine, const Viewport& viewport) override {
    // Without a depth test, drawing order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("u_size"), static_cast<float>(viewport.width), static_cast<float>(viewport.height));
    const GLint color = program_.uniform("u_color");
    glBindVertexArray(vao_.id());
    engine.world().for_each_object([&](SceneObject o) {
      if (!o.active_in_hierarchy()) return;
      const auto r = screen_rect(o, viewport);
      if (!r) return;
      Color c;
      // The first matching part decides the colour, so an object with both a button and a sprite
      // is drawn as a button, grey when it is not interactable.
      if (const Button* b = o.part<Button>()) c = b->interactable ? b->color : Color{0.55f, 0.55f, 0.55f, 1};
      else if (const Sprite* s = o.part<Sprite>()) c = s->color;
      else if (o.part<InputField>()) c = {1, 1, 1, 0.9f};
      else if (const Slider* s = o.part<Slider>()) {
        // A slider takes two panels, the dark track and the fill over it: at a normalized value of
        // 0.25, a track 200 pixels wide is filled for 50.
        quad(*r, {0.2f, 0.2f, 0.2f, 0.8f}, color);
        quad({r->x, r->y, r->width * s->normalized(), r->height}, s->fill, color);
        return;
      } else {
        return;
      }
      // Invisible panels still cost a full blend over their area.
      if (c.a > 0.004f) quad(*r, c, color);
    });
    glBindVertexArray(0);
    glDisable(GL_BLEND);
  }

  SceneObject hit(Engine& engine, const Viewport& viewport, Vec2 pixel) override {
    SceneObject top;
    engine.world().for_each_object([&](SceneObject o) {
      // Labels count here although `draw` paints no text, so that a press on a button's label is
      // found and passed up to the button.
      if (!o.active_in_hierarchy() || !(o.part<Button>() || o.part<Sprite>() || o.part<TextLabel>() || o.part<InputField>() || o.part<Slider>())) return;
      // Each later match replaces the earlier one, leaving the topmost object.
      if (const auto r = screen_rect(o, viewport); r && r->contains(pixel)) top = o;
    });
    // A click on a button's label or picture reaches the button.
    for (SceneObject o = top; o; o = o.parent())
      if (o.part<Button>()) return o;
    // The topmost object belongs to no button. It still covers any button beneath, so the press
    // reaches nothing.
    return {};
  }

 private:
  // Two triangles sharing a diagonal. The caller must have the program in use and `vao_` bound, as
  // `draw` does.
  void quad(const PixelRect& r, Color c, GLint color) {
    const float v[12] = {r.x, r.y, r.x + r.width, r.y, r.x + r.width, r.y + r.height,
                         r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y + r.height};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glUniform4f(color, c.r, c.g, c.b, c.a);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }

  gl::Program program_;
  gl::VertexArray vao_;
  gl::Buffer vbo_;
};

}  // namespace

std::optional<PixelRect> screen_rect(const SceneObject& object, const Viewport& viewport) {
  const auto d = design_rect(object);
  if (!d) return std::nullopt;
  const float s = viewport.design_scale();
  // Design coordinates grow upward from the window's centre, pixels downward from the top left,
  // hence the minus for y. In a 1280 by 720 window at scale 1, a 200 by 40 rectangle centred at
  // (100, 50) has its centre at pixel (740, 310) and its corner at (640, 290).
  const float cx = static_cast<float>(viewport.width) * 0.5f + d->centre.x * s;
  const float cy = static_cast<float>(viewport.height) * 0.5f - d->centre.y * s;
  return PixelRect{cx - d->size.x * s * 0.5f, cy - d->size.y * s * 0.5f, d->size.x * s, d->size.y * s};
}

std::unique_ptr<InterfacePass> make_basic_interface() { return std::make_unique<BasicInterface>(); }

}  // namespace zd
