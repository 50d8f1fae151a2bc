#pragma once
// The player's own driving display in a level: the car's speed, the time
// left and an arrow toward the next checkpoint.
#include <optional>

#include "platform/object.hpp"
#include "player/flat_painter.hpp"

namespace zd {

class Engine;

struct HudFacts {
  float speed_kmh = 0;
  std::optional<float> time_left;  // seconds
  // The next checkpoint's direction seen from the car, degrees: 0 ahead,
  // positive to the right.
  std::optional<float> arrow_degrees;
};

class DrivingHud {
 public:
  // What the HUD shows now; nothing outside a level with a player's car.
  std::optional<HudFacts> read(Engine& engine);
  void draw(FlatPainter& painter, const Viewport& viewport, const HudFacts& facts);

 private:
  SceneObject car_;
  Vec3 last_position_;
  double last_time_ = -1;
  float speed_ = 0;
};

}  // namespace zd
