/*
 * Offers two operations that set the time scale to 1 or 0.
 */
#include "flow/timone.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void timone::describe(TypeBuilder<timone>& t) {
  t.summary("Stops and restarts the game clock for scene bindings (buttons, animation events); no component calls these.");
  // The string is the name the operation is registered under, separate from the C++ method name.
  t.op("timeone", &timone::timeone);
  t.op("timezero", &timone::timezero);
}

void timone::timeone() { services().time().set_time_scale(1); }

void timone::timezero() { services().time().set_time_scale(0); }

}  // namespace zd
