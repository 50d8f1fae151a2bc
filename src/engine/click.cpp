// Every way a person or a script presses a button goes through here, so the
// rules for what a click reaches are the same in scenarios, the desktop
// player and the autopilot.
#include "engine/engine.hpp"

namespace zd {

namespace {
// Scenes name objects by id; objects made at run time may only have a name.
std::string label_of(const ObjectRecord& r) { return r.id.empty() ? r.name : r.id; }
}  // namespace

ClickResult Engine::click(const SceneObject& target) {
  const ObjectRecord* r = target.world() == &world_ ? world_.record(target) : nullptr;
  if (!r) return {false, "the object is no longer in the scene"};
  Button* button = target.part<Button>();
  if (!button) return {false, label_of(*r) + " has no button"};
  if (!r->active_in_hierarchy) {
    if (!r->active_self) return {false, label_of(*r) + " is inactive"};
    // Name the nearest switched-off ancestor: that is the one to turn on.
    for (SceneObject p = target.parent(); p; p = p.parent())
      if (!p.active_self()) return {false, label_of(*r) + " is inactive (parent " + label_of(*world_.record(p)) + ")"};
    return {false, label_of(*r) + " is inactive"};
  }
  if (!button->interactable) return {false, label_of(*r) + " is not interactable"};
  button->invoke_click();
  end_step();
  return {true, {}};
}

}  // namespace zd
