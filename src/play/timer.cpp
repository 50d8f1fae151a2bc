#include "play/timer.hpp"

namespace zd {

void timer::describe(TypeBuilder<timer>& t) {
  t.field("adadtext", &timer::adadtext);
  t.field("timer1", &timer::timer1);
  t.field("asli", &timer::asli);
  t.field("go", &timer::go);
  t.field("gotext", &timer::gotext);
  t.field("timeLeft", &timer::timeLeft);
  t.field("startText", &timer::startText);
}

// The label goes on being written after the start signal (0 and below); the
// scene hides it with `adadtext`.
void timer::on_frame() {
  timeLeft -= services().time().delta_time();
  if (TextLabel* label = startText.get()) label->text = services().culture().format_fixed0(timeLeft);
  if (timeLeft < 1) {
    gotext.set_active(true);
    go.set_active(true);
    adadtext.set_active(false);
    if (timeLeft < -1) timer1.set_active(false);
    asli.set_active(true);
  }
}

}  // namespace zd
