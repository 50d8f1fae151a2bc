/*
 * Declares the call that adds the media types to a registry.
 */
#pragma once
#include "platform/registry.hpp"

namespace zd {
void register_media(TypeRegistry& types);
}  // namespace zd
