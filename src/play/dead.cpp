#include "play/dead.hpp"

#include "play/player_tag.hpp"

namespace zd {

void dead::describe(TypeBuilder<dead>& t) {
  t.field("a", &dead::a);
  t.field("b", &dead::b);
  t.field("c", &dead::c);
  t.field("camera", &dead::camera);
}

void dead::on_trigger_enter(SceneObject other) {
  if (!is_player(other)) return;
  a.set_active(false);
  b.set_active(true);
  c.set_active(true);
  camera.set_active(true);
}

}  // namespace zd
