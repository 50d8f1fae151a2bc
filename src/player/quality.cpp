#include "player/quality.hpp"

#include <algorithm>

namespace zd {

QualitySettings quality_settings(int level) {
  switch (std::clamp(level, 0, 3)) {
    case 0: return {.render_scale = 1.0f, .msaa = 0, .shadow_size = 0, .soft_shadows = false, .fog_density = 0.004f};
    case 1: return {.render_scale = 1.0f, .msaa = 0, .shadow_size = 0, .soft_shadows = false};
    case 2: return {.render_scale = 1.0f, .msaa = 0, .shadow_size = 1024, .soft_shadows = false};
    default: return {.render_scale = 1.0f, .msaa = 4, .shadow_size = 2048, .soft_shadows = true};
  }
}

}  // namespace zd
