#include "play/coin.hpp"

#include "play/player_tag.hpp"
#include "state/coins.hpp"

namespace zd {

void coin::describe(TypeBuilder<coin>& t) { t.field("coinnot", &coin::coinnot); }

void coin::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  add_coins(services().store(), 100);
  if (coinnot.valid()) services().scenes().instantiate(coinnot);
  object().remove();
}

}  // namespace zd
