/*
 * Declares the one call that enters the level types in a TypeRegistry.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_levels(TypeRegistry& types);
}  // namespace zd
