#pragma once
// The level's zones answer only to the player's car: traffic, props and the
// car's own wheels carry other tags.
#include "platform/object.hpp"

namespace zd {

inline bool is_player(const SceneObject& other) { return other.compare_tag("Player"); }

}  // namespace zd
