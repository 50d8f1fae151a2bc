#include "drive/DriveRules.hpp"

namespace zd {

void DriveRules::describe(TypeBuilder<DriveRules>& t) {
  t.field("countdown", &DriveRules::countdown);
  t.field("screens", &DriveRules::screens);
  t.property("Started", &DriveRules::Started);
  t.property("ScreenUp", &DriveRules::ScreenUp);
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
