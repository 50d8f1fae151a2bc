#include "drive/DriveRules.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void DriveRules::describe(TypeBuilder<DriveRules>& t) {
  t.summary("What a level tells the cars that drive in it: the count-down that holds them until its start signal, and the end screens during which a car is never put back on the road by itself. A scene without one lets the car drive at once.");
  t.field("countdown", &DriveRules::countdown).doc("the start count-down; the car stays on its brakes until it gives the start signal");
  t.field("screens", &DriveRules::screens).doc("the end screens (crash, game over, finish)");
  t.property("Started", &DriveRules::Started).doc("whether the start signal has been given");
  t.property("ScreenUp", &DriveRules::ScreenUp).doc("whether one of the end screens is up");
}

bool DriveRules::Started() const {
  // Same threshold the count-down uses to show its signal: the count only
  // runs while its object is active, so an intro still playing keeps it.
  const timer* t = countdown.get();
  return !countdown.object() || (t && t->timeLeft < 1);
}

bool DriveRules::ScreenUp() const {
  for (const SceneObject& s : screens)
    if (s.active_in_hierarchy()) return true;
  return false;
}

}  // namespace zd
