/*
 * Takes the frame's length off timeLeft and derives the whole display from that value: the number
 * on each frame, the start signal and interface below 1, and the count-down display gone below -1.
 */
#include "play/timer.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void timer::describe(TypeBuilder<timer>& t) {
  t.summary("The start count-down: three, two, one, then the start signal and the driving interface.");
  t.field("adadtext", &timer::adadtext).doc("the number display of the count-down, hidden when the start signal is shown");
  t.field("timer1", &timer::timer1).doc("the whole count-down display, hidden two seconds after the start signal");
  t.field("asli", &timer::asli).doc("the main in-level interface, shown with the start signal");
  t.field("go", &timer::go).doc("start signal object");
  t.field("gotext", &timer::gotext).doc("start signal text");
  t.field("timeLeft", &timer::timeLeft).doc("remaining count-down time");
  t.field("startText", &timer::startText).doc("shows the count-down number");
}

// The label goes on being written after the start signal (0 and below); the
// scene hides it with `adadtext`.
void timer::on_frame() {
  timeLeft -= services().time().delta_time();
  // A format without decimals rounds to the nearest number: 2.6 reads 3 and 2.4 reads 2, so from a
  // start of 3 the first number lasts about half a second.
  if (TextLabel* label = startText.get()) label->text = services().culture().format_fixed0(timeLeft);
  // From the default 3, the signal comes after two seconds and timer1 is hidden after four.
  if (timeLeft < 1) {
    gotext.set_active(true);
    go.set_active(true);
    adadtext.set_active(false);
    if (timeLeft < -1) timer1.set_active(false);
    asli.set_active(true);
  }
}

}  // namespace zd
