/*
 * Schedules the hiding once at start and needs no frame handler.
 */
#include "play/timerflash.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void timerflash::describe(TypeBuilder<timerflash>& t) {
  t.summary("Hides a flash effect three seconds of game time after it first starts.");
  t.field("flash", &timerflash::flash).doc("SceneObject, the flash effect");
  t.internal_op("flashfalse", &timerflash::flashfalse);
}

// A flash shown again after the first call stays until the repeat 1000 seconds later, unless
// something else hides it.
void timerflash::on_start() { invoke_repeating("flashfalse", 3, 1000); }

void timerflash::flashfalse() { flash.set_active(false); }

}  // namespace zd
