#pragma once
// A plain interface pass: every sprite, button, slider and input field as a
// flat panel at its screen rectangle, without text. It keeps the game
// playable where the full interface drawing is not built in.
#include <memory>
#include <optional>

#include "player/interface_pass.hpp"

namespace zd {

// A screen rectangle in drawable pixels, from the top left.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Where a screen rectangle lands in the window: its rect chain in design
// pixels, scaled to the window with the design aspect kept. Nothing for an
// object without a screen rectangle.
std::optional<PixelRect> screen_rect(const SceneObject& object, const Viewport& viewport);

std::unique_ptr<InterfacePass> make_basic_interface();

}  // namespace zd
