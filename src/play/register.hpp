/*
 * Declares the one call that registers the play components.
 */
#pragma once
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {
void register_play(TypeRegistry& types);
}  // namespace zd
