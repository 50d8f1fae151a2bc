/*
 * Hides one object through a scheduled call instead of directly in on_start.
 */
#include "play/falseinstart.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void falseinstart::describe(TypeBuilder<falseinstart>& t) {
  t.summary("Hides an object in the first moments of the scene.");
  t.field("forfalse", &falseinstart::forfalse);
  t.internal_op("falseobjects", &falseinstart::falseobjects);
}

// The first call comes after 0.01 seconds; the next follows 10000 seconds later and merely hides
// the object again.
void falseinstart::on_start() { invoke_repeating("falseobjects", 0.01, 10000); }

void falseinstart::falseobjects() { forfalse.set_active(false); }

}  // namespace zd
