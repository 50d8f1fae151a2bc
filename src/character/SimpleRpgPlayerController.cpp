/*
 * Feeds keyboard and mouse state into the motion code of the base class through shared fields such
 * as the velocity and the running flag. The frame pass handles single presses and the click
 * destination, then hands over the speed. The axes are read in a separate override that only fills
 * the two input values.
 */
#include "character/SimpleRpgPlayerController.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void SimpleRpgPlayerController::describe(TypeBuilder<SimpleRpgPlayerController>& t) {
  t.summary("The on-foot character driven by keyboard and mouse: axes move and turn, \"Jump\" jumps, R switches running, the middle button walks by itself and the left button picks a destination.");
  using Self = SimpleRpgPlayerController;
  t.field<bool>("clickToMove", &Self::clickToMove);
  t.field<std::vector<std::string>>("clickableTags", &Self::clickableTags);
  t.field("keyboardControl", &Self::keyboardControl);
  t.field<float>("walkSpeed", &Self::walkSpeed);
  t.field<float>("runSpeed", &Self::runSpeed);
  t.field<float>("backpedalSpeed", &Self::backpedalSpeed);
  t.field<float>("turnSpeed", &Self::turnSpeed);
  t.field("jumpPower", &Self::jumpPower);
  describe_state(t);
}

void SimpleRpgPlayerController::describe_inputs(TypeBuilder<SimpleRpgPlayerController>& t) {
  t.property<float>("InputX", &SimpleRpgPlayerController::get_InputX);
  t.property<float>("InputY", &SimpleRpgPlayerController::get_InputY);
}

void SimpleRpgPlayerController::on_start() {
  attach();
  // Click-to-move must not walk toward the world origin before the first click.
  _wanted_position = _t.position();
}

void SimpleRpgPlayerController::on_frame() {
  Input& in = services().input();
  if (in.mouse_button_down(2)) _autorun = !_autorun;
  // Clearing the grounded flag at once blocks a second jump until it is set again. The upward
  // speed is replaced, not added to, so each jump starts at jumpPower.
  if (_grounded && _controllable && in.button_down("Jump")) {
    _velocity.y = jumpPower;
    _grounded = false;
  }
  if (in.key_down("R")) _running = !_running;
  // Tests the held button, not the press, so the destination keeps following the cursor during a
  // drag.
  if (_controllable && clickToMove && in.mouse_button(0)) pick_destination(in.mouse_position());
  hand_over_speed();
}

void SimpleRpgPlayerController::read_axes() {
  // Returning here leaves both inputs as they were; it does not zero them.
  if (!_controllable || !keyboardControl) return;
  const Input& in = services().input();
  _input_x = in.axis("Horizontal");
  _input_y = in.axis("Vertical");
}

}  // namespace zd
