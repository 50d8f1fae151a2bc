/*
 * Splits counting from showing: the collision handler lowers tedadbarkhord and touches no scene
 * object, and the frame handler turns the current count into visible changes. The count is the one
 * piece of state they share.
 */
#include "play/khon.hpp"
#include "platform/type_builder.hpp"

#include <limits>

namespace zd {

void khon::describe(TypeBuilder<khon>& t) {
  t.summary("Three lives: each hit by an \"enemy\" takes one and hides a life indicator; with none left the game-over screen shows. Time is left running.");
  t.field("khone1", &khon::khone1).doc("life indicators, hidden from the third to the first as lives are lost");
  t.field("khone2", &khon::khone2).doc("life indicators, hidden from the third to the first as lives are lost");
  t.field("khone3", &khon::khone3).doc("life indicators, hidden from the third to the first as lives are lost");
  t.field("Gameover", &khon::Gameover).doc("game-over screen");
  t.field("Asli", &khon::Asli).doc("main in-level interface");
  t.field("level", &khon::level).doc("the level's own objects");
  t.field("tedadbarkhord", &khon::tedadbarkhord).doc("lives left (the collisions still allowed)");
}

// The count has no lower bound; below 0 nothing more happens, so it only
// has to stay clear of wrapping round to a positive count.
void khon::on_collision_begin(SceneObject other) {
  if (other.compare_tag("enemy") && tedadbarkhord > std::numeric_limits<int32_t>::min())
    --tedadbarkhord;
}

// Starting from 3, the first hit gives 2 and hides khone3, the second gives 1 and hides khone2,
// and the third gives 0, which hides khone1 and ends the game.
void khon::on_frame() {
  // While the count stays at 0 these calls repeat on each frame, so a change made elsewhere to
  // these four objects is overwritten.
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
