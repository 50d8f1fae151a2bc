#pragma once
// The lights of the running scene as the renderer uses them.
#include <vector>

#include "platform/math.hpp"

namespace zd {

class Engine;

struct SunLight {
  Vec3 direction{0.35f, -1.0f, 0.25f};  // the way the light travels, unit length
  Vec3 color{1, 0.97f, 0.9f};           // times intensity
};

struct PointLight {
  Vec3 position;
  Vec3 color;  // times intensity
  float range = 10;
};

struct SceneLights {
  SunLight sun;
  bool default_sun = true;
  std::vector<PointLight> points;
};

inline constexpr int kMaxPointLights = 8;

// The first active directional light is the sun; with none, a default sun
// shines from above. Lights shine only while their objects are active.
SceneLights collect_lights(Engine& engine);

}  // namespace zd
