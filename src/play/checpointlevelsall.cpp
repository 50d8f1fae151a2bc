#include "play/checpointlevelsall.hpp"

#include "play/player_tag.hpp"

namespace zd {

void checpointlevelsall::describe(TypeBuilder<checpointlevelsall>& t) {
  t.field("canvas", &checpointlevelsall::canvas);
  t.field("canvasasli", &checpointlevelsall::canvasasli);
}

void checpointlevelsall::on_trigger_enter(SceneObject other) {
  if (!is_player(other)) return;
  services().time().set_time_scale(0.05f);
  canvasasli.set_active(false);
  canvas.set_active(true);
}

// Leaving answers to any collider, so traffic driving out restores normal
// speed even while the player is still inside.
void checpointlevelsall::on_trigger_exit(SceneObject) {
  services().time().set_time_scale(1);
  canvasasli.set_active(true);
  canvas.set_active(false);
}

}  // namespace zd
