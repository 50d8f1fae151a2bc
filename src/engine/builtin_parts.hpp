#pragma once
#include "platform/part_table.hpp"

namespace zd {

// The parts the engine itself knows: what scene files may put on an object.
const PartTable& builtin_parts();

}  // namespace zd
