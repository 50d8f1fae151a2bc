/*
 * Ends a driving level in one handler: payment first, then the screen switches, the two stored
 * keys and the slowdown. The payment step also removes this finish object, so the sequence does
 * not repeat while the car stands there. When payment fails nothing else happens, and the next
 * stay call tries again.
 */
#include "play/finishing.hpp"

#include "play/player_tag.hpp"
#include "play/finish_payment.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void finishing::describe(TypeBuilder<finishing>& t) {
  t.summary("The finish line of a driving level: pays the level total into the stored balance, opens the next level, shows the finish screen and slows time.");
  t.field("NexLevelName", &finishing::NexLevelName).doc("stored key of the level that the finish opens; \"On\" is stored under it");
  t.field("NexLevelNameoff", &finishing::NexLevelNameoff).doc("stored key under which \"Off\" is stored");
  t.field("finish", &finishing::finish).doc("finish screen, shown");
  t.field("asli", &finishing::asli).doc("main in-level interface, hidden");
  t.field("timer", &finishing::timer).doc("level timer object, hidden");
  t.field("thislevel", &finishing::thislevel).doc("the level's own objects, hidden");
  t.field("thislevelchecpoint", &finishing::thislevelchecpoint).doc("the level's checkpoints, hidden");
  t.field("ManagerScre", &finishing::ManagerScre).doc("the scene's level-total holder");
  t.field("scoreValue", &finishing::scoreValue).doc("the level's reward");
}

void finishing::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  // The flag goes in by reference, so it keeps its value between stay calls.
  if (!pay_level_total(*this, ManagerScre, scoreValue, reported)) return;
  asli.set_active(false);
  thislevel.set_active(false);
  finish.set_active(true);
  timer.set_active(false);
  thislevelchecpoint.set_active(false);
  // Both keys hold text, unlike number flags such as "car1", so they have to be read as strings.
  services().store().set_string(NexLevelName, "On");
  services().store().set_string(NexLevelNameoff, "Off");
  // One second of game time now lasts 20 real seconds.
  services().time().set_time_scale(0.05f);
}

}  // namespace zd
