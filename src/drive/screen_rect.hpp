#pragma once
// Where a screen rectangle of the interface lies on the screen, in pixels
// from the lower left corner.
#include <optional>

#include "platform/object.hpp"

namespace zd::drive {

struct ScreenArea {
  Vec2 min, max;
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// None for an object without a screen rectangle. Positions are design
// pixels of a 1280 x 720 screen from the centre of the nearest ancestor
// with a screen rectangle (or the screen's centre), stretched to the
// screen's size.
std::optional<ScreenArea> screen_rect(const SceneObject& o, int screen_width, int screen_height);

}  // namespace zd::drive
