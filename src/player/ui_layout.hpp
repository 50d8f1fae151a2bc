#pragma once
// Where every interface rectangle of the running scene lies, and which
// control a pointer is over. Screen rectangles are laid out on the 1280x720
// design screen (origin bottom-left, y up) and fitted into the window with
// the aspect kept; world rectangles are laid out on their root's plane in
// scene units and drawn by the 3D pass with the root's transform.
#include <vector>

#include "engine/world.hpp"

namespace zd::ui {

inline constexpr float kDesignWidth = 1280;
inline constexpr float kDesignHeight = 720;

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  Vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

struct UiItem {
  SceneObject object;
  // Design pixels for a screen rectangle; units on the plane of `world_root`
  // (centred on the root's own position) for a world one.
  Box box;
  // Empty for screen rectangles.
  SceneObject world_root;
  // Nesting depth below the root rectangle, for drawing children over parents.
  int depth = 0;
  // Counter-clockwise turn in degrees (y up) about the box's centre: `box`
  // is the rectangle before it turns, centred where the turned one lies.
  // Accumulated down the hierarchy as a transform does; a world root's own
  // turn is left to the 3D pass, so only turns below it count there.
  float angle = 0;
  // Whether `p` (y up) lies inside the turned rectangle.
  bool contains(Vec2 p) const;
};

// Every object active in the hierarchy with a rectangle, in draw order:
// scene order, each object before (under) its children.
std::vector<UiItem> layout(const World& world);

// Maps the design screen into a window of the given pixel size, centred,
// with the aspect kept.
struct Viewport {
  int width = static_cast<int>(kDesignWidth);
  int height = static_cast<int>(kDesignHeight);
  float scale = 1;
  float offset_x = 0, offset_y = 0;  // window pixels of design (0, 0), from bottom-left

  static Viewport fit(int width, int height);
  // Window pixels have their origin at the top-left, y down.
  Vec2 to_window(Vec2 design) const;
  Vec2 to_design(Vec2 window) const;
};

// What a pointer at `design` is over: the top-most screen item that takes
// pointer input (a visible sprite, a button, an input field or a slider),
// and the button that receives its click: its own or its nearest ancestor's.
// Pointers pass through plain text and fully transparent sprites, so a label
// laid over a button never swallows its click; anything else on top blocks
// what lies under it.
struct Hit {
  SceneObject target;
  SceneObject button;  // empty when the target belongs to no button
  bool interactable() const;
};
Hit hit_test(const std::vector<UiItem>& items, Vec2 design);

}  // namespace zd::ui
