#include "play/checpoint.hpp"

#include "play/player_tag.hpp"

namespace zd {

void checpoint::describe(TypeBuilder<checpoint>& t) {
  t.field("a", &checpoint::a);
  t.field("b", &checpoint::b);
  t.field("flash", &checpoint::flash);
}

void checpoint::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  a.set_active(false);
  b.set_active(true);
  flash.set_active(true);
}

}  // namespace zd
