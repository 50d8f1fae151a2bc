/*
 * Holds a queue of timed messages. Posting appends at the back, ageing drops the expired ones, and
 * drawing walks from the back upwards.
 */
#include "player/ui_notices.hpp"

#include <algorithm>

namespace zd::ui {

void NoticeBoard::post(std::string text) {
  // A repeat keeps the age it has, so posting again does not extend its time.
  for (const Notice& n : notices_)
    if (n.text == text) return;
  notices_.push_back({std::move(text), 0});
  while (notices_.size() > kMostShown) notices_.pop_front();
}

void NoticeBoard::advance(double seconds) {
  for (Notice& n : notices_) n.age += seconds;
  std::erase_if(notices_, [](const Notice& n) { return n.age >= kShowSeconds; });
}

void NoticeBoard::draw(UiDraw& d, TextPainter& text, int width, int height, float scale) const {
  const float h = 34 * scale, gap = 8 * scale, w = std::min(760 * scale, width - 2 * gap);
  float bottom = height - gap * 2;
  // At scale 1 in a 720 high window the newest notice spans y 670 to 704 and the one above it 628
  // to 662.
  for (auto it = notices_.rbegin(); it != notices_.rend(); ++it) {
    // Fades out over its last half second.
    const float fade = static_cast<float>(std::clamp((kShowSeconds - it->age) / 0.5, 0.0, 1.0));
    const Quad q{(width - w) * 0.5f, bottom - h, (width + w) * 0.5f, bottom};
    d.panel(q, {0.08f, 0.08f, 0.1f, 0.85f * fade}, 10 * scale);
    const TextBlock& b = text.fit(it->text, w - 24 * scale, h * 0.9f, false, 18 * scale);
    text.draw(d, b, q, {1, 1, 1, fade}, Align::Centre, false);
    bottom -= h + gap;
  }
}

}  // namespace zd::ui
