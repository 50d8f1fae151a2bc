/*
 * Paints the laid-out rectangles and turns SDL events into hover, press, focus and slider drags.
 * Events store the pointer, the pressed button, the focused field and the dragged slider; draw
 * then works out the hovered button from the pointer, and draw_item reads this state to pick each
 * look. Screen and world rectangles share draw_item, which works in y-down pixels, and differ in
 * the matrix their batch is flushed with. Input is tested against a fresh layout, so a click meets
 * the scene as it is now and not as it was last drawn.
 */
#include "player/ui_pass.hpp"

#include <algorithm>
#include <cmath>

namespace zd::ui {
namespace {

using M4 = std::array<float, 16>;  // column major

M4 mul(const M4& a, const M4& b) {
  // Element (row, column) sits at column * 4 + row, and the product applies b to a point first,
  // then a.
  M4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(c * 4 + k)];
      r[static_cast<size_t>(c * 4 + row)] = s;
    }
  return r;
}

// Position, rotation and scale as a transform applies them: scale first.
M4 trs(Vec3 t, Quat q, Vec3 s) {
  // The rotation terms hold only for a unit quaternion; each of the first three columns is a
  // rotated axis times its scale.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return {(1 - 2 * (y * y + z * z)) * s.x, (2 * (x * y + z * w)) * s.x, (2 * (x * z - y * w)) * s.x, 0,
          (2 * (x * y - z * w)) * s.y, (1 - 2 * (x * x + z * z)) * s.y, (2 * (y * z + x * w)) * s.y, 0,
          (2 * (x * z + y * w)) * s.z, (2 * (y * z - x * w)) * s.z, (1 - 2 * (x * x + y * y)) * s.z, 0,
          t.x, t.y, t.z, 1};
}

// World rectangles are laid out in virtual pixels, this many to a unit, so
// they share the screen's drawing code (y down) and text stays sharp.
constexpr float kWorldPixels = 200;

// Alpha stays that of a, whatever b holds.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
float luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
// A negative d grows the box, which the hover glow uses.
Quad inset(const Quad& q, float d) { return {q.x0 + d, q.y0 + d, q.x1 - d, q.y1 - d}; }

// Removes the last whole character of UTF-8 text.
void erase_last_char(std::string& s) {
  if (s.empty()) return;
  // Continuation bytes look like 10xxxxxx, so for the bytes C3 A9 the walk steps from A9 back to
  // C3 and both go.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

}  // namespace

UiPass::UiPass(UiOptions options) : options_(options) {}

void UiPass::advance(Engine& engine, double seconds) {
  clock_ += seconds;
  advert_.advance(engine.ads(), seconds);
  notices_.advance(seconds);
  if (!options_.scripted) video_.advance(engine, seconds);
  if (!text_.ok() && !warned_font_) {
    // The flag keeps this to one warning, though advance runs every frame.
    warned_font_ = true;
    engine.log().warning("interface: " + text_.error() + "; texts are not drawn");
  }
}

Color UiPass::background_of(const SceneObject& o) const {
  // The nearest ancestor that paints something solid enough wins, starting with the object itself.
  // On one object a button's colour comes before a field's and a sprite's; a button too faint to
  // count lets its sprite answer.
  for (SceneObject a = o; a; a = a.parent()) {
    if (const Button* b = a.part<Button>(); b && b->color.a > 0.3f) return b->color;
    if (a.part<InputField>()) return {0.96f, 0.96f, 0.97f, 1};
    if (const Sprite* s = a.part<Sprite>(); s && s->color.a > 0.3f) return s->color;
  }
  // Zero alpha tells draw_text that the label lies straight on the picture.
  return {0, 0, 0, 0};
}

void UiPass::draw_text(const SceneObject& o, const Quad& q, float s, bool) {
  const TextLabel* label = o.part<TextLabel>();
  if (!label || label->text.empty()) return;
  const Color bg = background_of(o);
  const bool on_plain = bg.a < 0.3f;
  // On white, luminance 1, the letters turn dark; on a 0.5 grey, below 0.55, they stay white.
  Color c = on_plain || luminance(bg) < 0.55f ? Color{1, 1, 1, 1} : Color{0.08f, 0.08f, 0.1f, 1};
  SceneObject owner;
  for (SceneObject a = o; a; a = a.parent())
    if (a.part<Button>()) {
      owner = a;
      break;
    }
  if (owner && !owner.part<Button>()->interactable) c.a = 0.55f;
  const bool bold = bool(owner);
  const float pad = 6 * s;
  const TextBlock& b = text_.fit(label->text, q.x1 - q.x0 - 2 * pad, q.y1 - q.y0, bold);
  // The shadow is added only where no background was found, as the picture behind could be as
  // bright as the white letters.
  text_.draw(draw_, b, q, c, Align::Centre, bold, 0, on_plain ? Color{0, 0, 0, 0.6f} : Color{0, 0, 0, 0});
}

void UiPass::draw_item(const UiItem& item, const Quad& q, float s, bool world) {
  const SceneObject& o = item.object;
  const float w = q.x1 - q.x0, h = q.y1 - q.y0;
  const Sprite* sprite = o.part<Sprite>();
  if (const Button* b = o.part<Button>()) {
    Color c = b->color;
    if (sprite) c = {c.r * sprite->color.r, c.g * sprite->color.g, c.b * sprite->color.b, c.a * sprite->color.a};
    if (!b->interactable) {
      // An opaque pure red, luminance 0.299, ends near (0.51, 0.21, 0.21) at half alpha.
      const float l = luminance(c);
      c = mix(c, {l, l, l, c.a}, 0.7f);
      c.a *= 0.5f;
    } else if (pressed_ == o && hover_ == o) {
      // Sliding off with the mouse button held drops the pressed look, because hover_ no longer
      // matches.
      c = mix(c, {0, 0, 0, c.a}, 0.3f);
    } else if (hover_ == o) {
      c = mix(c, {1, 1, 1, c.a}, 0.25f);
    }
    const float r = std::min(14 * s, h * 0.3f);
    // No drop shadow while pressed, so the button looks pushed in, nor under a button that is
    // disabled or nearly invisible.
    if (b->interactable && c.a > 0.05f && !(pressed_ == o && hover_ == o))
      draw_.panel({q.x0, q.y0 + 3 * s, q.x1, q.y1 + 3 * s}, {0, 0, 0, 0.35f * c.a}, r, 3 * s, c.a >= 0.999f);
    draw_.panel(q, c, r);
    if (hover_ == o && b->interactable) draw_.panel(inset(q, -2 * s), {1, 1, 1, 0.18f}, r + 2 * s);
  } else if (o.part<VideoPart>() && !world) {
    const VideoStreams::State st = video_.state(o);
    draw_.panel(q, {0, 0, 0, 1}, 0);
    if (st.playing) {
      // Scripted runs never advance the streams, so phase would stay 0; clock_ keeps the picture
      // moving.
      draw_.test_picture(inset(q, 2 * s), static_cast<float>(options_.scripted ? clock_ : st.phase));
    } else {
      const std::string msg = st.error.empty() ? "No signal" : "Video unavailable: " + st.error;
      text_.draw(draw_, text_.fit(msg, w - 16 * s, h * 0.3f, false, 20 * s), q, {1, 0.45f, 0.4f, 1},
                 Align::Centre, false);
    }
  } else if (sprite) {
    // One pixel of slack absorbs rounding. A sprite over the whole screen gets square corners, as
    // rounded ones would let the picture behind show through.
    const bool whole_screen = !world && w >= kDesignWidth * s - 1 && h >= kDesignHeight * s - 1;
    draw_.panel(q, sprite->color, whole_screen ? 0 : std::min(10 * s, 0.25f * std::min(w, h)));
  }
  if (const Slider* sl = o.part<Slider>()) {
    const float r = h * 0.5f;
    draw_.panel(q, {0.12f, 0.12f, 0.15f, 0.85f}, r);
    const float fx = q.x0 + w * sl->normalized();
    // The fill is at least as wide as the bar is high, so its round ends keep their shape near the
    // minimum; at the minimum itself it is left out.
    if (fx > q.x0) draw_.panel({q.x0, q.y0, std::max(fx, q.x0 + h), q.y1}, sl->fill, r);
    const float k = std::max(h * 0.9f, 10 * s);
    const float cy = (q.y0 + q.y1) * 0.5f;
    draw_.panel({fx - k, cy - k, fx + k, cy + k}, {0, 0, 0, 0.3f}, k, 2 * s);
    draw_.panel({fx - k * 0.8f, cy - k * 0.8f, fx + k * 0.8f, cy + k * 0.8f}, {0.97f, 0.97f, 0.97f, 1}, k);
  }
  if (const InputField* in = o.part<InputField>()) {
    const bool focused = focus_ == o;
    const float r = std::min(10 * s, h * 0.3f);
    // The border is this larger panel showing 2 design pixels around the one drawn over it.
    draw_.panel(q, focused ? Color{0.25f, 0.55f, 1, 1} : Color{0.45f, 0.45f, 0.5f, 1}, r);
    draw_.panel(inset(q, 2 * s), {0.96f, 0.96f, 0.97f, 1}, r - s);
    const float pad = 12 * s;
    const TextBlock& b = text_.fit(in->text, w - 2 * pad, h * 0.9f, false, h * 0.45f);
    const float end = text_.draw(draw_, b, q, {0.08f, 0.08f, 0.1f, 1}, Align::Start, false, pad);
    // The caret shows for the first 0.6 of each second of clock_.
    if (focused && std::fmod(clock_, 1.0) < 0.6) {
      const float ch = h * 0.5f, cy = (q.y0 + q.y1) * 0.5f;
      draw_.panel({end - s, cy - ch / 2, end + s, cy + ch / 2}, {0.1f, 0.3f, 0.9f, 1}, 0);
    }
  } else {
    // An object with an input field never reaches this, so a label on the same object is not
    // drawn.
    draw_text(o, q, s, world);
  }
}

void UiPass::draw(Engine& engine, int width, int height) {
  items_ = layout(engine.world());
  const Viewport vp = Viewport::fit(width, height);
  // A field can be hidden or lose its part between frames; clearing the focus through focus_on
  // also stops SDL's text input.
  if (focus_ && !(focus_.active_in_hierarchy() && focus_.part<InputField>())) focus_on({});
  // pointer_ starts at -1, so nothing is hovered before the first mouse event.
  const Hit over = pointer_.x >= 0 ? hit_test(items_, vp.to_design(pointer_)) : Hit{};
  hover_ = advert_.open() || !over.interactable() ? SceneObject{} : over.button;

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses its own factors so an opaque target stays opaque: half alpha over 1 gives 0.5 + 0.5
  // = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  draw_.pixel_space(true);
  for (const UiItem& item : items_) {
    if (item.world_root) continue;
    // y flips here: the design box's upper edge y1 becomes the smaller window y.
    const Vec2 tl = vp.to_window({item.box.x0, item.box.y1});
    const Vec2 br = vp.to_window({item.box.x1, item.box.y0});
    const Quad q{tl.x, tl.y, br.x, br.y};
    if (item.angle == 0) {
      draw_item(item, q, vp.scale, false);
      continue;
    }
    draw_.turn(item.angle, (q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f);
    draw_item(item, q, vp.scale, false);
    // Put back to 0, as the unturned path above does not set a turn itself.
    draw_.turn(0, 0, 0);
  }
  // With no depth test the later draw wins, so the advert covers the canvases and the notices
  // cover the advert.
  advert_.draw(draw_, text_, width, height, vp.scale);
  notices_.draw(draw_, text_, width, height, vp.scale);
  draw_.flush(UiDraw::pixels(width, height), text_.atlas());
  glDisable(GL_BLEND);
}

void UiPass::draw_world(Engine& engine, const std::array<float, 16>& view_projection) {
  const std::vector<UiItem> items = layout(engine.world());
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  // Nearer scene geometry still hides these rectangles, but they write no depth, so rectangles on
  // the same plane cannot reject each other and scene order decides.
  glDepthMask(GL_FALSE);
  // The negative y scale below mirrors the plane and reverses winding, so culling could drop the
  // faces.
  glDisable(GL_CULL_FACE);
  SceneObject root;
  M4 matrix{};
  // Two virtual pixels per design pixel: a 14 pixel corner becomes 28, or 0.14 units.
  const float s = kWorldPixels / 100;
  draw_.pixel_space(false);
  for (const UiItem& item : items) {
    if (!item.world_root) continue;
    if (item.world_root != root) {
      // What is queued belongs to the previous root, so it must go out with that root's matrix
      // before the matrix changes.
      draw_.flush(matrix, text_.atlas());
      root = item.world_root;
      World& w = engine.world();
      const M4 model = trs(w.world_position(root.index()), w.world_rotation(root.index()),
                           w.world_scale(root.index()));
      // Point (400, 200) in virtual pixels lands at (2, -1) on the root's plane.
      const M4 unit = {1 / kWorldPixels, 0, 0, 0, 0, -1 / kWorldPixels, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      matrix = mul(view_projection, mul(model, unit));
    }
    const Box& b = item.box;
    const Quad q{b.x0 * kWorldPixels, -b.y1 * kWorldPixels, b.x1 * kWorldPixels, -b.y0 * kWorldPixels};
    draw_.turn(item.angle, (q.x0 + q.x1) * 0.5f, (q.y0 + q.y1) * 0.5f);
    draw_item(item, q, s, true);
  }
  // draw relies on no turn being left behind.
  draw_.turn(0, 0, 0);
  draw_.flush(matrix, text_.atlas());
  draw_.pixel_space(true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

SceneObject UiPass::hit(Engine& engine, int width, int height, Vec2 pixel) {
  if (advert_.open()) return {};
  return hit_test(layout(engine.world()), Viewport::fit(width, height).to_design(pixel)).button;
}

void UiPass::focus_on(const SceneObject& field) {
  focus_ = field;
  // SDL sends SDL_TEXTINPUT only while text input is started.
  if (field) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void UiPass::type(Engine& engine, std::string_view utf8) {
  InputField* in = focus_.part<InputField>();
  if (!in || utf8.empty()) return;
  in->text += std::string(utf8);
  engine.end_step();
}

void UiPass::set_slider(Engine& engine, const SceneObject& o, float window_x, int width, int height) {
  Slider* sl = o.part<Slider>();
  if (!sl) return;
  const Viewport vp = Viewport::fit(width, height);
  // The slider is looked up in a fresh layout; if it is no longer there, or its box has no width
  // to divide by, its value stays.
  for (const UiItem& i : layout(engine.world()))
    if (i.object == o && i.box.width() > 0) {
      const float x = vp.to_design({window_x, 0}).x;
      // The clamp pins the value while the pointer is past either end. For a box from 100 to 300
      // and a range of 0 to 10, x 150 gives t 0.25 and the value 2.5.
      const float t = std::clamp((x - i.box.x0) / i.box.width(), 0.0f, 1.0f);
      sl->set_value(sl->min() + t * (sl->max() - sl->min()));
      engine.end_step();
      return;
    }
}

bool UiPass::handle_event(Engine& engine, int width, int height, const SDL_Event& e) {
  const auto pixel_of = [&](int x, int y) {
    // Mouse coordinates are window points; drawing is in drawable pixels.
    int ww = width, wh = height;
    if (SDL_Window* win = SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID))
      SDL_GetWindowSize(win, &ww, &wh);
    // A 2560 pixel drawable in a 1280 point window gives 2, so x 100 becomes 200. A window size of
    // 0 falls back to 1.
    const float rx = ww > 0 ? static_cast<float>(width) / ww : 1, ry = wh > 0 ? static_cast<float>(height) / wh : 1;
    return Vec2{x * rx, y * ry};
  };
  // An open advert takes the pointer, key and touch input listed here, used or not; other events
  // still pass.
  if (advert_.open()) {
    switch (e.type) {
      case SDL_MOUSEMOTION: advert_.hover(pixel_of(e.motion.x, e.motion.y)); return true;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          advert_.press(engine.ads(), pixel_of(e.button.x, e.button.y), width, height,
                        Viewport::fit(width, height).scale);
        return true;
      case SDL_MOUSEBUTTONUP: case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
        return true;
      default: return false;
    }
  }
  switch (e.type) {
    case SDL_MOUSEMOTION:
      pointer_ = pixel_of(e.motion.x, e.motion.y);
      // A drag follows the pointer even off the slider, until the left button is released.
      if (dragging_) {
        set_slider(engine, dragging_, pointer_.x, width, height);
        return true;
      }
      return false;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      pointer_ = pixel_of(e.button.x, e.button.y);
      const Hit h = hit_test(layout(engine.world()), Viewport::fit(width, height).to_design(pointer_));
      if (h.target && h.target.part<InputField>() && !h.button) {
        focus_on(h.target);
        return true;
      }
      // A left press that focuses no field ends typing.
      if (focus_) focus_on({});
      if (h.target && h.target.part<Slider>() && !h.button) {
        dragging_ = h.target;
        set_slider(engine, dragging_, pointer_.x, width, height);
        return true;
      }
      // This only changes the button's look; returning false lets the press go on to the game.
      pressed_ = h.button;
      return false;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      pressed_ = {};
      const bool was_dragging = bool(dragging_);
      dragging_ = {};
      // The release that ends a drag is kept from the game, so it cannot count as a click there.
      return was_dragging;
    }
    case SDL_TEXTINPUT:
      if (!focus_) return false;
      type(engine, e.text.text);
      return true;
    case SDL_KEYDOWN:
      if (!focus_) return false;
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        if (InputField* in = focus_.part<InputField>(); in && !in->text.empty()) {
          erase_last_char(in->text);
          engine.end_step();
        }
      } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE ||
                 e.key.keysym.sym == SDLK_KP_ENTER) {
        focus_on({});
      } else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
        if (char* clip = SDL_GetClipboardText()) {
          // SDL's string is copied first, because it has to be given back with SDL_free. Dropping
          // the line breaks joins pasted lines into one.
          std::string t(clip);
          SDL_free(clip);
          std::erase_if(t, [](char c) { return c == '\n' || c == '\r'; });
          type(engine, t);
        }
      }
      return true;  // keys typed into a field never drive the car
    case SDL_KEYUP: return bool(focus_);
    default: return false;
  }
}

}  // namespace zd::ui
