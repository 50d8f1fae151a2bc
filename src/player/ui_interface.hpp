#pragma once
// The game's own interface and sound behind the player's interface hook.
#include <memory>

#include "player/interface_pass.hpp"

namespace zd {

std::unique_ptr<InterfacePass> make_game_interface();

}  // namespace zd
