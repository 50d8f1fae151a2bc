/*
 * Draws the advertisement screen and handles its single button. advance follows what the SDK is
 * showing and keeps the clock, draw paints from that clock, and press turns a hit on the button
 * into a close request. Drawing and pressing take the button's place from the same function, so
 * they agree as long as both get the same size and scale.
 */
#include "player/advert_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zd::ui {

void AdvertOverlay::advance(const AdsSdk& sdk, double seconds) {
  const auto& showing = sdk.showing();
  if (!showing) {
    // Forgetting the placement here lets the same one, shown again later, start from 0.
    placement_.reset();
    return;
  }
  if (placement_ != showing) {
    placement_ = showing;
    // The SDK judges the reward by its own clock, which the frame feeds the
    // same lengths; a moment's margin keeps the button from showing early.
    length_ = sdk.setup().automatic.ad_length + 0.05;
    elapsed_ = 0;
    asked_ = false;
  }
  // The frame that first sees a showing counts too: its length is added right after the reset.
  elapsed_ += seconds;
}

double AdvertOverlay::remaining() const { return std::max(0.0, length_ - elapsed_); }

// Anchored to the top right corner. At width 1280 and scale 1 the unfinished button spans x 1066
// to 1256 and y 24 to 72; the finished one is narrower and starts at 1106.
Quad advert_button(int width, float s, bool finished) {
  const float w = (finished ? 150 : 190) * s, h = 48 * s, m = 24 * s;
  return {width - m - w, m, width - m, m + h};
}

Quad AdvertOverlay::button(int width, int, float s) const { return advert_button(width, s, finished()); }

void AdvertOverlay::draw(UiDraw& d, TextPainter& text, int width, int height, float s) const {
  if (!open()) return;
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  d.panel({0, 0, W, H}, {0.02f, 0.02f, 0.04f, 1}, 0);
  // The advertisement itself: a moving picture in a 16:9 frame.
  const float pw = std::min(W * 0.7f, H * 0.6f * 16 / 9), ph = pw * 9 / 16;
  // The tighter limit sets the size: at 1600 by 900 the width allows 1120 and the height 960, so
  // the picture is 960 by 540, centred.
  const Quad pic{(W - pw) / 2, (H - ph) / 2, (W + pw) / 2, (H + ph) / 2};
  d.test_picture(pic, static_cast<float>(elapsed_));
  const Quad title{pic.x0, pic.y0 - 60 * s, pic.x1, pic.y0 - 8 * s};
  text.draw(d, text.fit("Advertisement", title.x1 - title.x0, title.y1 - title.y0, true, 34 * s), title,
            {1, 1, 1, 1}, Align::Centre, true);
  const Quad under{pic.x0, pic.y1 + 8 * s, pic.x1, pic.y1 + 50 * s};
  // Rounded up, so 4.2 seconds left reads 5 and the note does not show 0 while time remains.
  const std::string note = finished() ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining()))) + " s";
  text.draw(d, text.fit(note, under.x1 - under.x0, under.y1 - under.y0, false, 26 * s), under,
            {1, 0.85f, 0.2f, 1}, Align::Centre, false);
  // Progress along the picture's bottom edge.
  const float p = static_cast<float>(std::clamp(elapsed_ / length_, 0.0, 1.0));
  d.panel({pic.x0, pic.y1 - 6 * s, pic.x1, pic.y1}, {0, 0, 0, 0.6f}, 0);
  d.panel({pic.x0, pic.y1 - 6 * s, pic.x0 + (pic.x1 - pic.x0) * p, pic.y1}, {1, 0.85f, 0.2f, 1}, 0);

  const Quad b = button(width, height, s);
  const bool over = pointer_.x >= b.x0 && pointer_.x <= b.x1 && pointer_.y >= b.y0 && pointer_.y <= b.y1;
  const Color bg = finished() ? Color{0.2f, 0.65f, 0.3f, 1} : Color{0.3f, 0.3f, 0.34f, 1};
  const Color c = over ? Color{std::min(1.f, bg.r + 0.15f), std::min(1.f, bg.g + 0.15f), std::min(1.f, bg.b + 0.15f), 1} : bg;
  d.panel(b, c, 12 * s);
  const char* label = finished() ? "Close \u2715" : "Skip (no reward)";
  text.draw(d, text.fit(label, b.x1 - b.x0 - 16 * s, b.y1 - b.y0, true, 20 * s), b, {1, 1, 1, 1}, Align::Centre,
            true);
}

// Returns true when the button took the press. A press beside it returns false even while the
// overlay is open, so the caller decides what becomes of it.
bool AdvertOverlay::press(AdsSdk& sdk, Vec2 pixel, int width, int height, float scale) {
  if (!open()) return false;
  const Quad b = button(width, height, scale);
  if (pixel.x < b.x0 || pixel.x > b.x1 || pixel.y < b.y0 || pixel.y > b.y1) return false;
  // One close request per showing: a second press is still taken but does not reach the SDK, until
  // advance resets the flag for the next showing.
  if (!asked_) {
    sdk.close_shown();
    asked_ = true;
  }
  return true;
}

}  // namespace zd::ui
