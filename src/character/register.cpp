/*
 * Makes the character components known to the type registry, each under a string equal to its
 * class name; a further component needs both its header included and its own line in the function
 * below.
 */
#include "character/register.hpp"

#include "character/MobileSimpleRpgCamera.hpp"
#include "character/MobileSimpleRpgPlayerController.hpp"
#include "character/SimpleRpgAnimator.hpp"
#include "character/SimpleRpgCamera.hpp"
#include "character/SimpleRpgPlayerController.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_character(TypeRegistry& types) {
  types.add<SimpleRpgAnimator>("SimpleRpgAnimator");
  types.add<SimpleRpgPlayerController>("SimpleRpgPlayerController");
  types.add<MobileSimpleRpgPlayerController>("MobileSimpleRpgPlayerController");
  types.add<SimpleRpgCamera>("SimpleRpgCamera");
  types.add<MobileSimpleRpgCamera>("MobileSimpleRpgCamera");
}

}  // namespace zd
