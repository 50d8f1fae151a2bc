/*
 * Adds the score component to the type registry by name.
 */
#include "state/register.hpp"

#include "state/GameController.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_state(TypeRegistry& types) { types.add<GameController>("GameController"); }

}  // namespace zd
