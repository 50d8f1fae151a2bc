#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_play(TypeRegistry& types);
}  // namespace zd
