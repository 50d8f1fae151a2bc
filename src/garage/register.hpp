/*
 * Declares the one call that enters the garage types in a TypeRegistry.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_garage(TypeRegistry& types);
}  // namespace zd
