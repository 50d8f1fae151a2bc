#pragma once
// The on-foot character driven by touch: on-screen controls write the
// movement input through InputX and InputY, a tap picks a destination. It
// always runs and never jumps.
#include "character/RpgMotion.hpp"

namespace zd {

class MobileSimpleRpgPlayerController : public RpgMotion {
 public:
  // Kept for scene data; nothing on a touch screen jumps.
  float jumpSower = 8;

  static void describe(TypeBuilder<MobileSimpleRpgPlayerController>& t);
  static void describe_inputs(TypeBuilder<MobileSimpleRpgPlayerController>& t);

  void on_start() override;
  void on_frame() override;

  void set_InputX(float v) { _input_x = v; }
  void set_InputY(float v) { _input_y = v; }
};

}  // namespace zd
