/*
 * Declares the one call that adds the reward components.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_rewards(TypeRegistry& types);
}  // namespace zd
