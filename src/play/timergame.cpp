/*
 * Takes each frame's length off timeLeft, writes the rest to the label and applies the whole
 * time-out in one block once the value is negative. The count starts when the timer object is made
 * active, as the start zone does, and both finish lines hide that object when the level is won.
 */
#include "play/timergame.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void timergame::describe(TypeBuilder<timergame>& t) {
  t.summary("The level's time limit: counts down on screen and ends the level on the game-over screen, slowed, when it runs out.");
  t.field("gameover", &timergame::gameover).doc("game-over screen, shown on time-out");
  t.field("finish", &timergame::finish).doc("finish screen, hidden on time-out");
  t.field("timer", &timergame::timer).doc("the level timer object (the one that carries this component and its label), hidden on time-out");
  t.field("levelschecpoin", &timergame::levelschecpoin).doc("shown on time-out");
  t.field("thislevel", &timergame::thislevel).doc("the level's own objects (checkpoints, zones), hidden on time-out");
  t.field("asli", &timergame::asli).doc("the main in-level interface, hidden on time-out");
  t.field("timeLeft", &timergame::timeLeft).doc("remaining level time");
  t.field("startText", &timergame::startText).doc("shows the remaining time");
}

// The time-out is "below 0", not "shows 0": the label reads 0 for the last
// half second before it.
void timergame::on_frame() {
  timeLeft -= services().time().delta_time();
  // Without a label the count still runs and the limit still applies.
  if (TextLabel* label = startText.get()) label->text = services().culture().format_fixed0(timeLeft);
  if (timeLeft < 0) {
    asli.set_active(false);
    // This hides the object that carries this component; the calls below still run because they
    // belong to the same handler.
    timer.set_active(false);
    // The finish screen is hidden before the game-over screen is shown, so the two do not stand
    // together.
    finish.set_active(false);
    levelschecpoin.set_active(true);
    gameover.set_active(true);
    thislevel.set_active(false);
    // The same slowdown as at the driving finish; nothing in this class sets it back.
    services().time().set_time_scale(0.05f);
  }
}

}  // namespace zd
