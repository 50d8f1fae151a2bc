/*
 * Finds a rectangle's centre in design pixels, moves the origin from the screen's centre to its
 * lower left corner, and scales each axis on its own.
 */
#include "drive/screen_rect.hpp"

namespace zd::drive {

namespace {

constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;

Vec2 local_xy(const SceneObject& o) {
  const Vec3 p = o.local_position();
  return {p.x, p.y};
}

// The centre of an object's own rectangle, in design pixels from the
// screen's centre.
Vec2 centre_of(const SceneObject& o) {
  // Needs an object with a Rect; screen_rect and the ancestor walk below both check that first.
  const Rect* r = o.part<Rect>();
  Vec2 at = local_xy(o);
  for (SceneObject p = o.parent(); p; p = p.parent()) {
    if (!p.part<Rect>()) continue;
    // The recursion already adds the ancestors further up, so going on would count them twice.
    at = at + centre_of(p);
    break;
  }
  // The local position places the pivot: with pivot x 0 and width 100, the centre lies 50 further
  // right.
  return at + Vec2{(0.5f - r->pivot.x) * r->size.x, (0.5f - r->pivot.y) * r->size.y};
}

}  // namespace

std::optional<ScreenArea> screen_rect(const SceneObject& o, int screen_width, int screen_height) {
  const Rect* r = o.part<Rect>();
  if (!r || screen_width <= 0 || screen_height <= 0) return std::nullopt;
  const Vec2 c = centre_of(o);
  const float sx = static_cast<float>(screen_width) / kDesignWidth;
  const float sy = static_cast<float>(screen_height) / kDesignHeight;
  const Vec2 lo{(c.x - r->size.x / 2 + kDesignWidth / 2) * sx, (c.y - r->size.y / 2 + kDesignHeight / 2) * sy};
  const Vec2 hi{(c.x + r->size.x / 2 + kDesignWidth / 2) * sx, (c.y + r->size.y / 2 + kDesignHeight / 2) * sy};
  return ScreenArea{lo, hi};
}

}  // namespace zd::drive
