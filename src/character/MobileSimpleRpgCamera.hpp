#pragma once
// The orbit camera driven by touch: one finger drags to turn, two fingers
// pinch to zoom.
#include "character/RpgOrbit.hpp"

namespace zd {

class MobileSimpleRpgCamera : public RpgOrbit {
 public:
  static void describe(TypeBuilder<MobileSimpleRpgCamera>& t);

  void on_start() override;
  void on_frame() override;
  void on_physics_step() override;

 private:
  void pinch();

  float _previous_distance = 0;
};

}  // namespace zd
