/*
 * Switches the sky, two lights and two trigger objects together when the player is inside the
 * zone.
 */
#include "play/changsky.hpp"

#include "play/player_tag.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void changsky::describe(TypeBuilder<changsky>& t) {
  t.summary("One of a pair of zones that swap the sky and the lights: each applies its own, hides itself and shows its partner.");
  t.field("skyMat", &changsky::skyMat);
  t.field("thislight", &changsky::thislight);
  t.field("otherlight", &changsky::otherlight);
  t.field("thistriger", &changsky::thistriger);
  t.field("othertriger", &changsky::othertriger);
}

// Other colliders are ignored. The states are fixed values rather than toggles, so a repeated stay
// report asks for the same result again.
void changsky::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  services().rendering().set_sky(skyMat);
  thislight.set_active(true);
  otherlight.set_active(false);
  thistriger.set_active(false);
  othertriger.set_active(true);
}

}  // namespace zd
