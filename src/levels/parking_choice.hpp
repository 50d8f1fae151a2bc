#pragma once
// The choice of a parking level travels to "park-levels" only through the
// store: both parking menus write the number as text under "parking" and load
// the one scene that holds all ten levels.
#include <string_view>

#include "platform/component.hpp"

namespace zd::levelmenu {

inline constexpr std::string_view parking_key = "parking";
inline constexpr std::string_view parking_scene = "park-levels";

// Stores `number`, asks for the parking scene and shows the loading overlay.
void start_parking_level(Services& services, const SceneObject& loading, int number);

}  // namespace zd::levelmenu
