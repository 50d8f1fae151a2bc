/*
 * Fills empty object handles by tag at start, then ends the level from the stay handler. It shares
 * the payment step with the driving finish, and with it the rule that nothing is switched, stored
 * or slowed until the payment succeeds.
 */
#include "play/finishingparking.hpp"

#include "play/player_tag.hpp"
#include "play/finish_payment.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void finishingparking::describe(TypeBuilder<finishingparking>& t) {
  t.summary("The finish bay of a parking level: like the driving finish, but it stores no \"Off\" key, leaves the level's objects alone and slows time to 0.1.");
  t.field("NexLevelName", &finishingparking::NexLevelName).doc("stored key of the parking level that the finish opens");
  t.field("finish", &finishingparking::finish).doc("finish screen");
  t.field("asli", &finishingparking::asli).doc("main in-level interface");
  t.field("timer", &finishingparking::timer).doc("level timer object");
  // This one has no search by tag to fall back on: if the scene data does not name it, the payment
  // step returns false and the level does not finish.
  t.field("ManagerScre", &finishingparking::ManagerScre).doc("the scene's level-total holder");
  t.field("scoreValue", &finishingparking::scoreValue).doc("the level's reward");
}

// The search sees only active objects, so a finish screen that starts hidden
// has to be named in the scene data.
void finishingparking::on_start() {
  const Scenes& scenes = services().scenes();
  // An object named in the scene data wins; the tag fills in for an empty handle.
  if (!finish) finish = scenes.find_with_tag("finish");
  if (!timer) timer = scenes.find_with_tag("timer");
  if (!asli) asli = scenes.find_with_tag("Asli");
}

void finishingparking::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  if (!pay_level_total(*this, ManagerScre, scoreValue, reported)) return;
  asli.set_active(false);
  finish.set_active(true);
  timer.set_active(false);
  services().store().set_string(NexLevelName, "On");
  // Game time runs at a tenth, twice the speed that the driving finish leaves.
  services().time().set_time_scale(0.1f);
}

}  // namespace zd
