/*
 * Walks the world once and splits its active lights into one sun and a capped list of point
 * lights.
 */
#include "player/scene_lights.hpp"

#include "engine/engine.hpp"

namespace zd {

SceneLights collect_lights(Engine& engine) {
  SceneLights lights;
  // The built-in direction is about 1.09 long, and the shader's dot product needs unit length.
  lights.sun.direction = lights.sun.direction.normalized();
  engine.world().for_each_object([&](SceneObject o) {
    const LightPart* light = o.part<LightPart>();
    if (!light || !o.active_in_hierarchy()) return;
    const Vec3 color = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
    if (light->type == LightType::Directional) {
      // A directional light shines along its object's forward direction.
      if (!lights.default_sun) return;
      lights.sun.direction = o.forward().normalized();
      lights.sun.color = color;
      lights.default_sun = false;
    } else if (lights.points.size() < static_cast<size_t>(kMaxPointLights)) {
      // Any type but directional lands here; once eight are held, later ones are dropped.
      lights.points.push_back({o.position(), color, light->range});
    }
  });
  return lights;
}

}  // namespace zd
