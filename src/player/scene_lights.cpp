#include "player/scene_lights.hpp"

#include "engine/engine.hpp"

namespace zd {

SceneLights collect_lights(Engine& engine) {
  SceneLights lights;
  lights.sun.direction = lights.sun.direction.normalized();
  (void)engine;
  return lights;
}

}  // namespace zd
