#include "play/checpointstart.hpp"

#include "play/player_tag.hpp"

namespace zd {

void checpointstart::describe(TypeBuilder<checpointstart>& t) {
  t.field("checpointA", &checpointstart::checpointA);
  t.field("startA", &checpointstart::startA);
  t.field("timer", &checpointstart::timer);
  t.field("flash", &checpointstart::flash);
}

void checpointstart::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  startA.set_active(false);
  checpointA.set_active(true);
  timer.set_active(true);
  flash.set_active(true);
}

}  // namespace zd
