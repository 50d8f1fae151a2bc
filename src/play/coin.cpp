/*
 * Pays through add_coins, the same route that pays the finish lines' totals.
 */
#include "play/coin.hpp"

#include "play/player_tag.hpp"
#include "state/coins.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void coin::describe(TypeBuilder<coin>& t) {
  t.summary("A coin on the route: the player touching it earns 100 coins into the stored balance at once, a pick-up notice appears and the coin disappears.");
  t.field("coinnot", &coin::coinnot).doc("the pick-up notice copied where it stands");
}

void coin::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  add_coins(services().store(), 100);
  // The notice is optional: a coin with no template set still pays and disappears.
  if (coinnot.valid()) services().scenes().instantiate(coinnot);
  // Removing the coin ends the stay calls, which would otherwise pay again.
  object().remove();
}

}  // namespace zd
