#include "play/khon.hpp"

#include <limits>

namespace zd {

void khon::describe(TypeBuilder<khon>& t) {
  t.field("khone1", &khon::khone1);
  t.field("khone2", &khon::khone2);
  t.field("khone3", &khon::khone3);
  t.field("Gameover", &khon::Gameover);
  t.field("Asli", &khon::Asli);
  t.field("level", &khon::level);
  t.field("tedadbarkhord", &khon::tedadbarkhord);
}

// The count has no lower bound; below 0 nothing more happens, so it only
// has to stay clear of wrapping round to a positive count.
void khon::on_collision_begin(SceneObject other) {
  if (other.compare_tag("enemy") && tedadbarkhord > std::numeric_limits<int32_t>::min())
    --tedadbarkhord;
}

void khon::on_frame() {
  if (tedadbarkhord == 0) {
    Gameover.set_active(true);
    khone1.set_active(false);
    Asli.set_active(false);
    level.set_active(false);
  }
  if (tedadbarkhord == 1) khone2.set_active(false);
  if (tedadbarkhord == 2) khone3.set_active(false);
}

}  // namespace zd
