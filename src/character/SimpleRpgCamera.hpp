#pragma once
// The orbit camera driven by mouse and keyboard: drag with either button to
// turn, scroll or the two zoom keys to zoom, the cursor locked while dragging.
#include "character/RpgOrbit.hpp"

namespace zd {

class SimpleRpgCamera : public RpgOrbit {
 public:
  bool lockCursor = true;
  Key zoomInAlt{"Home"};
  Key zoomOutAlt{"End"};
  float zoomAltDelay = 0.5f;

  static void describe(TypeBuilder<SimpleRpgCamera>& t);
  static void describe_cursor_lock(TypeBuilder<SimpleRpgCamera>& t);

  void on_start() override;
  void on_frame() override;
  void on_physics_step() override;

 private:
  void zoom();

  float _zoom_in_timer = 0;
  float _zoom_out_timer = 0;
};

}  // namespace zd
