#include "player/basic_interface.hpp"
#include "player/interface_pass.hpp"

namespace zd {

std::unique_ptr<InterfacePass> make_interface_pass() { return make_basic_interface(); }

}  // namespace zd
