#pragma once
// Where a frame is drawn: the window's drawable area in pixels.
#include <algorithm>

#include "platform/math.hpp"

namespace zd {

struct Viewport {
  int width = 1280;   // drawable pixels
  int height = 720;
  // Drawable pixels per window coordinate: 2 on a high-density screen.
  float pixel_ratio = 1;

  static constexpr float kDesignWidth = 1280;
  static constexpr float kDesignHeight = 720;
  // Design pixels to drawable pixels, with the design screen's aspect kept
  // so that it fits inside the window.
  float design_scale() const {
    return std::min(static_cast<float>(width) / kDesignWidth, static_cast<float>(height) / kDesignHeight);
  }
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace zd
