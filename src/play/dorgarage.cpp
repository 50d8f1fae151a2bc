/*
 * Keeps the door as two objects and switches both together, so that one is shown and the other
 * hidden after either event. Until the first event the door looks as the scene data left it.
 */
#include "play/dorgarage.hpp"

#include "play/player_tag.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void dorgarage::describe(TypeBuilder<dorgarage>& t) {
  t.summary("The garage door: opens when the player drives into its zone, closes when anything leaves it.");
  t.field("dorclose", &dorgarage::dorclose);
  t.field("dorOPEN", &dorgarage::dorOPEN);
}

void dorgarage::on_trigger_enter(SceneObject other) {
  if (!is_player(other)) return;
  dorOPEN.set_active(true);
  dorclose.set_active(false);
}

void dorgarage::on_trigger_exit(SceneObject) {
  dorOPEN.set_active(false);
  dorclose.set_active(true);
}

}  // namespace zd
