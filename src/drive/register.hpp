/*
 * Declares the one call that adds the driving components to a registry.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {

void register_drive(TypeRegistry& types);

}  // namespace zd
