#include "play/falsintrescens.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void falsintrescens::describe(TypeBuilder<falsintrescens>& t) {
  t.summary("Removes its own object two seconds of game time after it starts.");
  t.internal_op("Show1", &falsintrescens::Show1);
}

// The removal takes the component and its repeating call with it, so the
// call runs once.
void falsintrescens::on_start() { invoke_repeating("Show1", 2, 2); }

void falsintrescens::Show1() { object().remove(); }

}  // namespace zd
