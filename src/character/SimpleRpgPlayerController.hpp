#pragma once
// The on-foot character driven by keyboard and mouse: axes move and turn,
// "Jump" jumps, R switches running, the middle button walks by itself and
// the left button picks a destination.
#include "character/RpgMotion.hpp"

namespace zd {

class SimpleRpgPlayerController : public RpgMotion {
 public:
  bool keyboardControl = true;
  float jumpPower = 8;

  static void describe(TypeBuilder<SimpleRpgPlayerController>& t);
  static void describe_inputs(TypeBuilder<SimpleRpgPlayerController>& t);

  void on_start() override;
  void on_frame() override;

 protected:
  void read_axes() override;
};

}  // namespace zd
