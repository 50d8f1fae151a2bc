/*
 * Turns the world into what one frame draws: a camera view and two item lists. Each function walks
 * the world's objects afresh and skips those inactive in the hierarchy. The eye found by
 * camera_view is passed to collect_draws, which orders transparent items by it.
 */
#include "player/scene_view.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace zd {

SceneObject main_camera(Engine& engine) {
  SceneObject first, main;
  engine.world().for_each_object([&](SceneObject o) {
    // Once a marked camera is found the rest are ignored, so the first one wins.
    if (main || !o.part<CameraPart>() || !o.active_in_hierarchy()) return;
    if (!first) first = o;
    if (o.part<CameraPart>()->main) main = o;
  });
  return main ? main : first;
}

CameraView camera_view(Engine& engine) {
  CameraView v;
  if (const SceneObject cam = main_camera(engine)) {
    v.eye = cam.position();
    v.rotation = cam.rotation();
    // The renderer takes the tangent of half this angle, which grows without limit towards 180.
    v.fov = std::clamp(cam.part<CameraPart>()->fov, 1.0f, 179.0f);
  }
  return v;
}

DrawList collect_draws(Engine& engine, Vec3 eye) {
  DrawList list;
  World& world = engine.world();
  world.for_each_object([&](SceneObject o) {
    Renderer* r = o.part<Renderer>();
    if (!r || !o.active_in_hierarchy()) return;
    const auto& mats = r->drawn();
    const Color c = !mats.empty() && mats.front() ? mats.front()->color : Color{};
    if (c.a <= 0.001f) return;
    const Vec3 s = world.world_scale(o.index());
    const Quat q = o.rotation();
    const Vec3 p = o.position();
    DrawItem item{r->mesh, Mat4::trs(p, q, s), {}, c, p};
    // The inverse transpose of rotation times scale is rotation times the
    // inverse scale; a zero scale draws nothing anyway.
    auto inv = [](float v) { return v != 0 ? 1.0f / v : 0.0f; };
    // A scale of (2, 1, 1) gives (0.5, 1, 1), keeping normals perpendicular to the stretched
    // surface.
    item.normal_matrix = Mat4::trs({}, q, {inv(s.x), inv(s.y), inv(s.z)});
    (c.a < 0.999f ? list.transparent : list.opaque).push_back(std::move(item));
  });
  // Stable, so items equally far away keep the order of the walk.
  std::stable_sort(list.transparent.begin(), list.transparent.end(), [&](const DrawItem& a, const DrawItem& b) {
    return (a.centre - eye).sqr_length() > (b.centre - eye).sqr_length();
  });
  return list;
}

}  // namespace zd
