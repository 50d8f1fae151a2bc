/*
 * Declares the call that adds the state component.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_state(TypeRegistry& types);
}  // namespace zd
