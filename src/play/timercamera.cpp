/*
 * Chooses at start between two ways into the same count-down: switch over at once with the
 * alternative markers, or schedule cameratrue to do it later with the normal ones.
 */
#include "play/timercamera.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void timercamera::describe(TypeBuilder<timercamera>& t) {
  t.summary("The level's intro camera: after 30 seconds of game time (or at once when the intro is to be skipped) it gives way to the start count-down.");
  t.field("cameraanim", &timercamera::cameraanim).doc("the animated intro camera");
  t.field("tim", &timercamera::tim).doc("the start count-down, the object that carries timer");
  t.field("gizmoz", &timercamera::gizmoz).doc("the level's route markers");
  t.field("gizmozsea", &timercamera::gizmozsea).doc("the alternative route markers used when the intro is skipped");
  t.internal_op("cameratrue", &timercamera::cameratrue);
}

void timercamera::on_start() {
  // A missing key reads as 0 and plays the intro. The sea zone writes 0 under this same key.
  if (services().store().get_int("scenchang", 0) == 1) {
    cameraanim.set_active(false);
    tim.set_active(true);
    gizmozsea.set_active(true);
    gizmoz.set_active(false);
    // Without this return, cameratrue would still be scheduled and would show gizmoz 30 seconds
    // after this branch had hidden it.
    return;
  }
  // The long period makes the repeats harmless; only the first call matters.
  invoke_repeating("cameratrue", 30, 1000);
}

void timercamera::cameratrue() {
  cameraanim.set_active(false);
  tim.set_active(true);
  gizmoz.set_active(true);
}

}  // namespace zd
