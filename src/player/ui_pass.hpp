#pragma once
// The game's interface as a person sees and uses it: every canvas drawn at
// its rectangles over the 3D picture (world rectangles inside it), the
// pointer's hover and press on buttons, typing into input fields, dragging
// sliders, the advert overlay, notices and the video screens. It changes
// the game only as a scenario would: clicks through the engine's click,
// typed text and slider values as the `type` and `slider` steps set them.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "player/advert_overlay.hpp"
#include "player/ui_draw.hpp"
#include "player/ui_layout.hpp"
#include "player/ui_notices.hpp"
#include "player/ui_text.hpp"
#include "player/ui_video.hpp"

namespace zd::ui {

struct UiOptions {
  // Under a script the platform parts answer as in scenarios: no simulated
  // stream, no notices of launches (the browser only records).
  bool scripted = false;
};

class UiPass {
 public:
  explicit UiPass(UiOptions options = {});

  // Once per frame, before drawing: the frame's unscaled length.
  void advance(Engine& engine, double seconds);
  // Screen canvases, the advert overlay and notices into the bound
  // framebuffer of `width` x `height` pixels, depth test off.
  void draw(Engine& engine, int width, int height);
  // World rectangles, with the 3D pass's view-projection (column major).
  void draw_world(Engine& engine, const std::array<float, 16>& view_projection);

  // The button a click at the window pixel reaches (its own interactable
  // state is the engine's to judge), or nothing.
  SceneObject hit(Engine& engine, int width, int height, Vec2 pixel);
  // Pointer, keyboard and text events the interface takes; true when the
  // game should not see the event too.
  bool handle_event(Engine& engine, int width, int height, const SDL_Event& event);
  bool modal() const { return advert_.open(); }

  NoticeBoard& notices() { return notices_; }
  const AdvertOverlay& advert() const { return advert_; }
  SceneObject focus() const { return focus_; }
  // Sets the focus as a click on the field would (tests and scripts).
  void focus_on(const SceneObject& field);
  // Appends typed text to the focused field, as a person's typing does.
  void type(Engine& engine, std::string_view utf8);
  const std::string& text_error() const { return text_.error(); }

 private:
  void draw_item(const UiItem& item, const Quad& q, float scale, bool world);
  void draw_text(const SceneObject& o, const Quad& q, float scale, bool world);
  Color background_of(const SceneObject& o) const;
  void set_slider(Engine& engine, const SceneObject& o, float window_x, int width, int height);

  UiOptions options_;
  UiDraw draw_;
  TextPainter text_;
  NoticeBoard notices_;
  AdvertOverlay advert_;
  VideoStreams video_;
  std::vector<UiItem> items_;
  double clock_ = 0;
  Vec2 pointer_{-1, -1};
  SceneObject hover_, pressed_, focus_, dragging_;
  bool warned_font_ = false;
};

}  // namespace zd::ui
