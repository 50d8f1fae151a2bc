/*
 * Binds the player's interface hook to the game's own interface.
 */
#include "player/interface_pass.hpp"
#include "player/ui_interface.hpp"

namespace zd {

std::unique_ptr<InterfacePass> make_interface_pass() { return make_game_interface(); }

}  // namespace zd
