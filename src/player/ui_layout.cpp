#include "player/ui_layout.hpp"

#include <algorithm>
#include <cmath>

namespace zd::ui {
namespace {

// The frame a child's position is measured in: the centre of the nearest
// ancestor rectangle, the scale and turn accumulated since then, and the
// world root.
struct Frame {
  Vec2 origin;
  Vec2 scale{1, 1};
  SceneObject world_root;
  int depth = -1;
  float angle = 0;  // degrees
};

// Turns `v` counter-clockwise by `degrees`; no turn leaves it bit for bit.
Vec2 turned(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The turn about z that a rotation shows on the screen's plane: where it
// takes the x axis. Exact for turns about z alone, and a fair reading of a
// tilted one.
float screen_angle(const Quat& q) {
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
  const float x = 1 - 2 * (q.y * q.y + q.z * q.z), y = 2 * (q.x * q.y + q.z * q.w);
  if (std::abs(x) < 1e-12f && std::abs(y) < 1e-12f) return 0;
  return std::atan2(y, x) / kDegToRad;
}

// Into (-180, 180]. Turns that cancel out, or a whole turn, leave a
// rounding sliver that moves nothing by a pixel; read as no turn it keeps
// such rectangles on the unturned path.
float settle(float degrees) {
  if (degrees == 0) return 0;
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return std::abs(d) < 1e-3f ? 0 : d;
}

void visit(const World& world, const SceneObject& o, Frame frame, std::vector<UiItem>& out) {
  const ObjectRecord* r = world.record(o);
  if (!r || !r->active_in_hierarchy) return;
  const Vec2 offset = turned({r->position.x * frame.scale.x, r->position.y * frame.scale.y}, frame.angle);
  const Vec2 here = frame.origin + offset;
  const Vec2 scale{frame.scale.x * r->scale.x, frame.scale.y * r->scale.y};
  const float angle = settle(frame.angle + screen_angle(r->rotation));
  Frame next{here, scale, frame.world_root, frame.depth, angle};
  if (const Rect* part = r->parts.get<Rect>()) {
    const Rect& rect = *part;
    UiItem item;
    item.object = o;
    if (rect.world && !frame.world_root) {
      // A world root sits at its object's transform; its plane starts at its
      // own position with its own scale left to the 3D pass.
      item.world_root = o;
      next = Frame{{0, 0}, {1, 1}, o, -1, 0};
      const Vec2 lo{-rect.pivot.x * rect.size.x, -rect.pivot.y * rect.size.y};
      item.box = {lo.x, lo.y, lo.x + rect.size.x, lo.y + rect.size.y};
      next.origin = item.box.centre();
    } else {
      item.world_root = frame.world_root;
      item.angle = angle;
      const Vec2 size{rect.size.x * scale.x, rect.size.y * scale.y};
      if (angle == 0) {
        // Kept as it always was, so unturned layouts stay exact to the bit.
        const Vec2 lo{here.x - rect.pivot.x * size.x, here.y - rect.pivot.y * size.y};
        item.box = {lo.x, lo.y, lo.x + size.x, lo.y + size.y};
      } else {
        // The rectangle turns about its pivot, which is where its object is.
        const Vec2 centre =
            here + turned({(0.5f - rect.pivot.x) * size.x, (0.5f - rect.pivot.y) * size.y}, angle);
        item.box = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f,
                    centre.y + size.y * 0.5f};
      }
      next.origin = item.box.centre();
    }
    next.depth = frame.depth + 1;
    item.depth = next.depth;
    out.push_back(item);
  }
  for (uint32_t child : r->children) visit(world, world.handle(child), next, out);
}

bool takes_pointer(const SceneObject& o) {
  if (o.part<Button>() || o.part<InputField>() || o.part<Slider>()) return true;
  const Sprite* s = o.part<Sprite>();
  return s && s->color.a > 0.01f;
}

}  // namespace

std::vector<UiItem> layout(const World& world) {
  std::vector<UiItem> out;
  const Frame screen{{kDesignWidth * 0.5f, kDesignHeight * 0.5f}, {1, 1}, {}, -1};
  world.for_each_object([&](const SceneObject& o) {
    if (!o.parent()) visit(world, o, screen, out);
  });
  return out;
}

Viewport Viewport::fit(int width, int height) {
  Viewport v;
  v.width = std::max(width, 1);
  v.height = std::max(height, 1);
  v.scale = std::min(v.width / kDesignWidth, v.height / kDesignHeight);
  v.offset_x = (v.width - kDesignWidth * v.scale) * 0.5f;
  v.offset_y = (v.height - kDesignHeight * v.scale) * 0.5f;
  return v;
}

Vec2 Viewport::to_window(Vec2 d) const {
  return {offset_x + d.x * scale, height - (offset_y + d.y * scale)};
}

Vec2 Viewport::to_design(Vec2 w) const {
  return {(w.x - offset_x) / scale, (height - w.y - offset_y) / scale};
}

bool UiItem::contains(Vec2 p) const {
  if (angle == 0) return box.contains(p);
  // In the rectangle's own frame the test is the unturned one.
  const Vec2 c = box.centre();
  return box.contains(c + turned(p - c, -angle));
}

bool Hit::interactable() const {
  const Button* b = button.part<Button>();
  return b && b->interactable;
}

Hit hit_test(const std::vector<UiItem>& items, Vec2 design) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->world_root || !it->contains(design) || !takes_pointer(it->object)) continue;
    Hit hit{it->object, {}};
    for (SceneObject a = it->object; a; a = a.parent())
      if (a.part<Button>()) {
        hit.button = a;
        break;
      }
    return hit;
  }
  return {};
}

}  // namespace zd::ui
