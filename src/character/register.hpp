/*
 * Declares the one call that registers the character component types.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {

void register_character(TypeRegistry& types);

}  // namespace zd
