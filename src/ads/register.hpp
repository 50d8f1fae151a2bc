/*
 * Declares the single call that registers the folder's components.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_ads(TypeRegistry& types);
}  // namespace zd
