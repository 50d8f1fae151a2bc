/*
 * Feeds touch input into the shared movement step. read_axes is not overridden here, so values
 * written through set_InputX and set_InputY stay in place until that step uses them. Taps become
 * destinations in the frame callback, and the physics step then walks toward them.
 */
#include "character/MobileSimpleRpgPlayerController.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void MobileSimpleRpgPlayerController::describe(TypeBuilder<MobileSimpleRpgPlayerController>& t) {
  t.summary("The on-foot character driven by touch: on-screen controls write the movement input through InputX and InputY, a tap picks a destination. It always runs and never jumps.");
  using Self = MobileSimpleRpgPlayerController;
  t.field<bool>("clickToMove", &Self::clickToMove);
  t.field<std::vector<std::string>>("clickableTags", &Self::clickableTags);
  t.field<float>("walkSpeed", &Self::walkSpeed);
  t.field<float>("runSpeed", &Self::runSpeed);
  t.field<float>("backpedalSpeed", &Self::backpedalSpeed);
  t.field<float>("turnSpeed", &Self::turnSpeed);
  t.field("jumpSower", &Self::jumpSower);
  describe_state(t);
}

// Called back by describe_state through T, which fixes where these two properties fall in the
// order. The setters belong to this class; the base has only the getters.
void MobileSimpleRpgPlayerController::describe_inputs(TypeBuilder<MobileSimpleRpgPlayerController>& t) {
  using Self = MobileSimpleRpgPlayerController;
  t.property<float>("InputX", &Self::get_InputX, &Self::set_InputX);
  t.property<float>("InputY", &Self::get_InputY, &Self::set_InputY);
}

// The destination stays at the origin, equal to the last one reached, so
// walking to a destination waits for the first tap.
void MobileSimpleRpgPlayerController::on_start() { attach(); }

void MobileSimpleRpgPlayerController::on_frame() {
  hand_over_speed();
  const Input& in = services().input();
  // The count is tested before front(), which needs a non-empty list. The touch phase is not
  // looked at, so a held finger picks again on each frame.
  if (_controllable && clickToMove && in.touch_count() > 0) pick_destination(in.touches().front().position);
}

}  // namespace zd
