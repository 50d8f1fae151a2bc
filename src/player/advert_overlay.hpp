#pragma once
// The full-screen advertisement a person watches while the advertising SDK
// shows one: a moving picture with a countdown, a "skip" that forfeits the
// reward before the end and a close button after it. The SDK decides the
// reward and reports the close through its normal events; the overlay only
// asks it to close.
#include <optional>
#include <string>

#include "engine/ads_sdk.hpp"
#include "platform/math.hpp"
#include "player/ui_draw.hpp"
#include "player/ui_text.hpp"

namespace zd::ui {

// Where the overlay's one button lies in a window of `width` drawable
// pixels (from the top left): "skip" while the countdown runs, "close"
// after it. A point that hits the close button hits the skip button too.
Quad advert_button(int width, float scale, bool finished);

class AdvertOverlay {
 public:
  // Follows the SDK: opens when it starts showing, closes when it stops.
  // `seconds` is the frame's unscaled length: adverts run on in a pause.
  void advance(const AdsSdk& sdk, double seconds);
  bool open() const { return placement_.has_value(); }
  double remaining() const;
  // The countdown is over and the close button shows.
  bool finished() const { return open() && remaining() <= 0; }

  void draw(UiDraw& draw, TextPainter& text, int width, int height, float scale) const;
  // A press at a window pixel while open: on the close (or skip) button it
  // asks the SDK to close. Answers whether it hit that button.
  bool press(AdsSdk& sdk, Vec2 pixel, int width, int height, float scale);
  void hover(Vec2 pixel) { pointer_ = pixel; }

 private:
  Quad button(int width, int height, float scale) const;
  std::optional<std::string> placement_;
  double length_ = 5, elapsed_ = 0;
  bool asked_ = false;
  Vec2 pointer_{-1, -1};
};

}  // namespace zd::ui
