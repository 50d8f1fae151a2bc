#pragma once
// How the orbit camera keeps scenery from hiding its target.
#include <cstdint>
#include <utility>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

enum class CameraCollisionStyle : int32_t {
  RPG = 0,      // pull the camera in front of the obstacle
  TopDown = 1,  // keep the distance and fade the obstacle out
};

template <>
struct EnumNames<CameraCollisionStyle> {
  static constexpr std::pair<const char*, int> values[] = {{"RPG", 0}, {"TopDown", 1}};
};

}  // namespace zd
