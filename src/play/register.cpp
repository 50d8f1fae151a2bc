/*
 * Enters the play components in the type registry, each under a string equal to its class name.
 */
#include "play/register.hpp"

#include "play/DrivingLine.hpp"
#include "play/Gizmo.hpp"
#include "play/Health.hpp"
#include "play/ItemsInScen.hpp"
#include "play/changsky.hpp"
#include "play/checpoint.hpp"
#include "play/checpointlevelsall.hpp"
#include "play/checpointstart.hpp"
#include "play/coin.hpp"
#include "play/dead.hpp"
#include "play/dorgarage.hpp"
#include "play/drvfalse.hpp"
#include "play/falseinstart.hpp"
#include "play/falsintrescens.hpp"
#include "play/finishing.hpp"
#include "play/finishingparking.hpp"
#include "play/khon.hpp"
#include "play/mojrem.hpp"
#include "play/onandof.hpp"
#include "play/timer.hpp"
#include "play/timercamera.hpp"
#include "play/timerflash.hpp"
#include "play/timergame.hpp"
#include "play/trigersea.hpp"
#include "play/WaypointFollower.hpp"
#include "platform/registry.hpp"

namespace zd {

// A new component needs two edits here: its include, because add is given the class itself, and
// its own add line. The string is a separate argument, so renaming a class leaves the registered
// name unchanged until the string is edited too.
void register_play(TypeRegistry& types) {
  // Type and string are not checked against each other: a pair such as timer with "timergame"
  // would still compile.
  types.add<timer>("timer");
  types.add<timergame>("timergame");
  types.add<timercamera>("timercamera");
  types.add<timerflash>("timerflash");
  types.add<checpointstart>("checpointstart");
  types.add<checpoint>("checpoint");
  types.add<checpointlevelsall>("checpointlevelsall");
  types.add<coin>("coin");
  types.add<finishing>("finishing");
  types.add<finishingparking>("finishingparking");
  types.add<Health>("Health");
  types.add<khon>("khon");
  types.add<dead>("dead");
  types.add<changsky>("changsky");
  types.add<mojrem>("mojrem");
  types.add<trigersea>("trigersea");
  types.add<onandof>("onandof");
  types.add<drvfalse>("drvfalse");
  types.add<ItemsInScen>("ItemsInScen");
  // Two similar names with different effects: falseinstart hides another object, while
  // falsintrescens removes its own.
  types.add<falseinstart>("falseinstart");
  types.add<falsintrescens>("falsintrescens");
  types.add<dorgarage>("dorgarage");
  types.add<Gizmo>("Gizmo");
  types.add<WaypointFollower>("WaypointFollower");
  types.add<DrivingLine>("DrivingLine");
}

}  // namespace zd
