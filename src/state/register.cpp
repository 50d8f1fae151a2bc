#include "state/register.hpp"

#include "state/GameController.hpp"

namespace zd {

void register_state(TypeRegistry& types) { types.add<GameController>("GameController"); }

}  // namespace zd
