#pragma once
#include "platform/registry.hpp"

namespace zd {
// Every component type of the game, registered by its folder.
void register_all_components(TypeRegistry& types);
}  // namespace zd
