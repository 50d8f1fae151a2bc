/*
 * Turns the player's stay in the trigger into four visibility switches and keeps no state of its
 * own. The switches repeat while the player stays, and since none of them resets the timer's
 * remaining time, the repeats do not restart the count.
 */
#include "play/checpointstart.hpp"

#include "play/player_tag.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void checpointstart::describe(TypeBuilder<checpointstart>& t) {
  t.summary("The start zone: the player's car inside it shows the first checkpoint and starts the level timer.");
  t.field("checpointA", &checpointstart::checpointA).doc("the first checkpoint");
  t.field("startA", &checpointstart::startA).doc("the start marker");
  t.field("timer", &checpointstart::timer).doc("the level timer object, the one that carries timergame");
  t.field("flash", &checpointstart::flash).doc("the flash effect");
}

void checpointstart::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  startA.set_active(false);
  checpointA.set_active(true);
  timer.set_active(true);
  flash.set_active(true);
}

}  // namespace zd
