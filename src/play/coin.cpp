#include "play/coin.hpp"

#include "play/player_tag.hpp"
#include "state/coins.hpp"

namespace zd {

void coin::describe(TypeBuilder<coin>& t) { t.field("coinnot", &coin::coinnot); }

void coin::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  add_coins(services().store(), 100);
  // The platform copies a template at a given place only; pick-up notices
  // are authored at the origin, which is where their template stands.
  if (coinnot.valid()) services().scenes().instantiate(coinnot, Vec3{}, Quat::identity());
  object().remove();
}

}  // namespace zd
