#pragma once
// How far hand-written or hostile data may go in what the engine builds
// from it and echoes back: object nesting, and the length of a name in a
// message. (JSON nesting itself is bounded where it is read: json_limits.)
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/json_limits.hpp"

namespace zd {

// Objects nest no deeper than JSON values may: the world's walks over
// parents and children recurse.
inline constexpr size_t kMaxNesting = kMaxJsonDepth;

// A name as it may appear in a message: quoted, and cut with its length
// given when it is long, so a huge member name does not flood the output.
std::string quoted_name(std::string_view name, size_t max = 80);

}  // namespace zd
