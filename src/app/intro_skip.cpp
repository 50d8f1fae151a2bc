#include "app/intro_skip.hpp"

#include "play/timercamera.hpp"

namespace zd {

int IntroSkipper::after_frame(Engine& engine) {
  int skipped = 0;
  for (auto* camera : engine.services().scenes().find_components<timercamera>()) {
    // Before its start it has not yet set its timer; the next frame's look
    // finds it started.
    if (!camera->started()) continue;
    const SceneObject o = camera->object();
    if (!done_.insert({o.index(), o.generation()}).second) continue;
    const OpInfo* handover = camera->type().op("cameratrue");
    if (!handover) continue;
    camera->cancel_invokes();
    NoReferences none;
    handover->bind(Json::array(), none)(*camera);
    ++skipped;
  }
  return skipped;
}

}  // namespace zd
