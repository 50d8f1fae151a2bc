#include "play/finishing.hpp"

#include "play/player_tag.hpp"
#include "play/finish_payment.hpp"

namespace zd {

void finishing::describe(TypeBuilder<finishing>& t) {
  t.field("NexLevelName", &finishing::NexLevelName);
  t.field("NexLevelNameoff", &finishing::NexLevelNameoff);
  t.field("finish", &finishing::finish);
  t.field("asli", &finishing::asli);
  t.field("timer", &finishing::timer);
  t.field("thislevel", &finishing::thislevel);
  t.field("thislevelchecpoint", &finishing::thislevelchecpoint);
  t.field("ManagerScre", &finishing::ManagerScre);
  t.field("scoreValue", &finishing::scoreValue);
}

void finishing::on_trigger_stay(SceneObject other) {
  if (!is_player(other)) return;
  if (!pay_level_total(*this, ManagerScre, scoreValue, reported)) return;
  asli.set_active(false);
  thislevel.set_active(false);
  finish.set_active(true);
  timer.set_active(false);
  thislevelchecpoint.set_active(false);
  services().store().set_string(NexLevelName, "On");
  services().store().set_string(NexLevelNameoff, "Off");
  services().time().set_time_scale(0.05f);
}

}  // namespace zd
