/*
 * Holds the offence as 1 or 0 in the store and mirrors it in four objects. The start handler
 * restores the display from the key, entry sets both key and display, and mojremazad undoes both.
 */
#include "play/mojrem.hpp"

#include "play/player_tag.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void mojrem::describe(TypeBuilder<mojrem>& t) {
  t.summary("The police zone: driving in records an offence under \"mojremcar\", which brings the police, the stars and the notice back in every later scene until the offence is cleared.");
  t.field("not", &mojrem::not_);
  t.field("stars", &mojrem::stars);
  t.field("poliss", &mojrem::poliss);
  t.field("notfalse", &mojrem::notfalse);
  t.internal_op("mojremazad", &mojrem::mojremazad);
}

// Without an offence `notfalse` keeps its scene state; only clearing one
// shows it.
void mojrem::on_start() {
  // A missing key reads as 0, so a player without a record starts with the police hidden.
  if (services().store().get_int("mojremcar", 0) == 1) {
    show_offence();
    return;
  }
  not_.set_active(false);
  poliss.set_active(false);
  stars.set_active(false);
}

void mojrem::on_trigger_enter(SceneObject other) {
  if (!is_player(other)) return;
  services().store().set_int("mojremcar", 1);
  show_offence();
}

// The reverse of show_offence: an object added to one has to be added to the other, and to the
// hiding in on_start if it belongs to the offence.
void mojrem::mojremazad() {
  not_.set_active(false);
  poliss.set_active(false);
  stars.set_active(false);
  notfalse.set_active(true);
  services().store().set_int("mojremcar", 0);
}

void mojrem::show_offence() {
  not_.set_active(true);
  poliss.set_active(true);
  stars.set_active(true);
  notfalse.set_active(false);
}

}  // namespace zd
