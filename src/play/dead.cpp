/*
 * On the player's entry one object is hidden and three are shown, the camera among them. There is
 * no exit handler, so the swap stays in place when the car leaves the zone again.
 */
#include "play/dead.hpp"

#include "play/player_tag.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void dead::describe(TypeBuilder<dead>& t) {
  t.summary("A lethal zone: the player driving in brings up the crash screen. Time and the level timer go on behind it.");
  t.field("a", &dead::a).doc("SceneObject, hidden on entry");
  t.field("b", &dead::b);
  t.field("c", &dead::c).doc("SceneObject, shown on entry; the crash screen is among them");
  t.field("camera", &dead::camera).doc("SceneObject, a camera object shown on entry");
}

void dead::on_trigger_enter(SceneObject other) {
  if (!is_player(other)) return;
  a.set_active(false);
  b.set_active(true);
  c.set_active(true);
  camera.set_active(true);
}

}  // namespace zd
