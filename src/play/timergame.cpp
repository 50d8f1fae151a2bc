#include "play/timergame.hpp"

namespace zd {

void timergame::describe(TypeBuilder<timergame>& t) {
  t.field("gameover", &timergame::gameover);
  t.field("finish", &timergame::finish);
  t.field("timer", &timergame::timer);
  t.field("levelschecpoin", &timergame::levelschecpoin);
  t.field("thislevel", &timergame::thislevel);
  t.field("asli", &timergame::asli);
  t.field("timeLeft", &timergame::timeLeft);
  t.field("startText", &timergame::startText);
}

// The time-out is "below 0", not "shows 0": the label reads 0 for the last
// half second before it.
void timergame::on_frame() {
  timeLeft -= services().time().delta_time();
  if (TextLabel* label = startText.get()) label->text = services().culture().format_fixed0(timeLeft);
  if (timeLeft < 0) {
    asli.set_active(false);
    timer.set_active(false);
    finish.set_active(false);
    levelschecpoin.set_active(true);
    gameover.set_active(true);
    thislevel.set_active(false);
    services().time().set_time_scale(0.05f);
  }
}

}  // namespace zd
