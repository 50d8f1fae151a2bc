/*
 * Keeps the clip playing on a model in step with the requested name. on_frame compares that name
 * with the one last faded to, so several requests between two frames cause at most one cross-fade,
 * to the latest. on_start can switch the whole driver off through _active, which both later
 * methods test first.
 */
#include "character/SimpleRpgAnimator.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void SimpleRpgAnimator::describe(TypeBuilder<SimpleRpgAnimator>& t) {
  t.summary("Plays the character model's clips by name: the movement controller says which clip should play and how fast, and the driver cross-fades only when that clip changes.");
  t.field("model", &SimpleRpgAnimator::model).doc("the object that carries the clip-based animation component");
  t.field("_active", &SimpleRpgAnimator::_active).doc("the driver works; switched off for good at start when model or its animation component is missing");
  t.field("_action", &SimpleRpgAnimator::_action).doc("name of the clip that should play");
  t.field("_animation", &SimpleRpgAnimator::_animation).doc("name of the clip last cross-faded to, the one that is playing");
  t.property("Action", &SimpleRpgAnimator::get_Action, &SimpleRpgAnimator::set_Action);
  t.op("SetSpeed", &SimpleRpgAnimator::SetSpeed);
}

void SimpleRpgAnimator::on_start() {
  // Checked once: a model assigned later does not revive the driver.
  if (!model) {
    services().log().warning("SimpleRpgAnimator: No model selected");
    _active = false;
  } else if (!model.part<AnimationPart>()) {
    services().log().warning("SimpleRpgAnimator: Selected model has no animation");
    _active = false;
  }
}

void SimpleRpgAnimator::on_frame() {
  if (!_active || _animation == _action) return;
  // Recorded before the component is looked up, so a failed lookup is not repeated on each frame
  // for the same name.
  _animation = _action;
  // The model may have been removed since start; then there is nothing to play.
  if (AnimationPart* anim = model.part<AnimationPart>()) anim->cross_fade(_animation);
}

void SimpleRpgAnimator::SetSpeed(float n) {
  if (!_active) return;
  AnimationPart* anim = model.part<AnimationPart>();
  if (!anim) return;
  // Applies to the clip last faded to, not to one just requested. A speed that arrives before
  // on_frame has switched clips therefore reaches the old clip, and the new one needs another
  // call.
  if (AnimationState* s = anim->state(_animation); s && s->speed != n) s->speed = n;
}

}  // namespace zd
