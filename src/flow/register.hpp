/*
 * Declares the one call that adds the flow components to a TypeRegistry.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_flow(TypeRegistry& types);
}  // namespace zd
