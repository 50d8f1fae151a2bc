#pragma once
// What `check` warns about beyond load errors: data that loads but plays
// wrong (volumes of the course that overlap, checkpoints nobody reaches, a
// course that never reaches its finish, a timer label that lies until the
// first frame, a button that does nothing).
#include <array>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/math.hpp"

namespace zd {

// A box in the world: centre, its three unit axes and half extents.
struct OrientedBox {
  Vec3 centre;
  std::array<Vec3, 3> axes;
  Vec3 half;
};

// Whether two boxes share more than a skin of `tolerance` metres.
bool boxes_overlap(const OrientedBox& a, const OrientedBox& b, float tolerance = 0.01f);

// Warnings of the scene the engine has loaded; the engine runs its first
// frame (components start and attach their handlers) before they are made.
std::vector<std::string> scene_warnings(Engine& engine, const std::string& file);

}  // namespace zd
