/*
 * Answers the player's presence in a trigger by switching one scene object off and two on.
 */
#include "play/checpoint.hpp"

#include "play/player_tag.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void checpoint::describe(TypeBuilder<checpoint>& t) {
  t.summary("One checkpoint of the route: reached, it hides itself and shows the next.");
  t.field("a", &checpoint::a).doc("SceneObject, this checkpoint's marker, hidden when reached");
  t.field("b", &checpoint::b).doc("SceneObject, the next checkpoint, shown when this one is reached");
  t.field("flash", &checpoint::flash).doc("SceneObject, flash effect, shown when reached");
}

// Runs on stay reports, which may repeat; setting fixed states instead of toggling keeps the
// outcome the same.
void checpoint::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  a.set_active(false);
  b.set_active(true);
  flash.set_active(true);
}

}  // namespace zd
