#pragma once
// Small notices at the bottom of the screen ("would open …", a store
// problem): each stays a few seconds, the newest at the bottom, and the
// same text posted again while it shows is not repeated.
#include <deque>
#include <string>

#include "player/ui_draw.hpp"
#include "player/ui_text.hpp"

namespace zd::ui {

class NoticeBoard {
 public:
  static constexpr double kShowSeconds = 4.0;
  static constexpr size_t kMostShown = 4;

  void post(std::string text);
  // Ages the notices by the frame's unscaled length.
  void advance(double seconds);
  // Draws them into a window of `width` x `height` pixels, `scale` window
  // pixels per design pixel.
  void draw(UiDraw& draw, TextPainter& text, int width, int height, float scale) const;
  size_t count() const { return notices_.size(); }
  std::string text(size_t i) const { return i < notices_.size() ? notices_[i].text : std::string(); }

 private:
  struct Notice {
    std::string text;
    double age = 0;
  };
  std::deque<Notice> notices_;
};

}  // namespace zd::ui
