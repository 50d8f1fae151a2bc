/*
 * Fills the registry with the menu, clock and graphics components, each under a string equal to
 * its class name. A new component here needs its own add line.
 */
#include "flow/register.hpp"

#include "flow/HR_GraphicsLevel.hpp"
#include "flow/garagemenu.hpp"
#include "flow/mainemenu.hpp"
#include "flow/menugame.hpp"
#include "flow/timnim.hpp"
#include "flow/timone.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_flow(TypeRegistry& types) {
  types.add<mainemenu>("mainemenu");
  types.add<garagemenu>("garagemenu");
  types.add<menugame>("menugame");
  types.add<timnim>("timnim");
  types.add<timone>("timone");
  types.add<HR_GraphicsLevel>("HR_GraphicsLevel");
}

}  // namespace zd
