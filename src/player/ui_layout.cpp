#include "player/ui_layout.hpp"

#include <algorithm>

namespace zd::ui {
namespace {

// The frame a child's position is measured in: the centre of the nearest
// ancestor rectangle, the scale accumulated since then, and the world root.
struct Frame {
  Vec2 origin;
  Vec2 scale{1, 1};
  SceneObject world_root;
  int depth = -1;
};

void visit(const World& world, const SceneObject& o, Frame frame, std::vector<UiItem>& out) {
  const ObjectRecord* r = world.record(o);
  if (!r || !r->active_in_hierarchy) return;
  const Vec2 offset{r->position.x * frame.scale.x, r->position.y * frame.scale.y};
  const Vec2 here = frame.origin + offset;
  const Vec2 scale{frame.scale.x * r->scale.x, frame.scale.y * r->scale.y};
  Frame next{here, scale, frame.world_root, frame.depth};
  if (const Rect* part = r->parts.get<Rect>()) {
    const Rect& rect = *part;
    UiItem item;
    item.object = o;
    if (rect.world && !frame.world_root) {
      // A world root sits at its object's transform; its plane starts at its
      // own position with its own scale left to the 3D pass.
      item.world_root = o;
      next = Frame{{0, 0}, {1, 1}, o, -1};
      const Vec2 lo{-rect.pivot.x * rect.size.x, -rect.pivot.y * rect.size.y};
      item.box = {lo.x, lo.y, lo.x + rect.size.x, lo.y + rect.size.y};
      next.origin = item.box.centre();
    } else {
      item.world_root = frame.world_root;
      const Vec2 size{rect.size.x * scale.x, rect.size.y * scale.y};
      const Vec2 lo{here.x - rect.pivot.x * size.x, here.y - rect.pivot.y * size.y};
      item.box = {lo.x, lo.y, lo.x + size.x, lo.y + size.y};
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

bool Hit::interactable() const {
  const Button* b = button.part<Button>();
  return b && b->interactable;
}

Hit hit_test(const std::vector<UiItem>& items, Vec2 design) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->world_root || !it->box.contains(design) || !takes_pointer(it->object)) continue;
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
