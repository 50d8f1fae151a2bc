#include "play/checpointlevelsall.hpp"

#include "play/player_tag.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void checpointlevelsall::describe(TypeBuilder<checpointlevelsall>& t) {
  t.summary("A slow-time zone: the player entering it slows the game and swaps the main canvas for the zone's own; anything leaving it puts both back.");
  t.field("canvas", &checpointlevelsall::canvas).doc("SceneObject, shown while the player is inside");
  t.field("canvasasli", &checpointlevelsall::canvasasli).doc("SceneObject, the main in-level canvas, hidden while the player is inside");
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
