#include "player/quality.hpp"

#include <algorithm>

namespace zd {

// Every level draws at the window's size: under a software rasteriser the
// filtered copy that scales a smaller picture up costs more than drawing
// the picture at full size. The levels differ in how far one sees (denser
// fog, and nothing drawn past it), shadows and samples.
QualitySettings quality_settings(int level) {
  switch (std::clamp(level, 0, 3)) {
    case 0: return {.render_scale = 1.0f, .msaa = 0, .shadow_size = 0, .soft_shadows = false, .fog_density = 0.004f};
    case 1: return {.render_scale = 1.0f, .msaa = 0, .shadow_size = 0, .soft_shadows = false};
    case 2: return {.render_scale = 1.0f, .msaa = 0, .shadow_size = 1024, .soft_shadows = false};
    default: return {.render_scale = 1.0f, .msaa = 4, .shadow_size = 2048, .soft_shadows = true};
  }
}

}  // namespace zd
