#include "play/timercamera.hpp"

namespace zd {

void timercamera::describe(TypeBuilder<timercamera>& t) {
  t.field("cameraanim", &timercamera::cameraanim);
  t.field("tim", &timercamera::tim);
  t.field("gizmoz", &timercamera::gizmoz);
  t.field("gizmozsea", &timercamera::gizmozsea);
  t.internal_op("cameratrue", &timercamera::cameratrue);
}

void timercamera::on_start() {
  if (services().store().get_int("scenchang", 0) == 1) {
    cameraanim.set_active(false);
    tim.set_active(true);
    gizmozsea.set_active(true);
    gizmoz.set_active(false);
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
