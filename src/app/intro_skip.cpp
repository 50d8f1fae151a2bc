#include "app/intro_skip.hpp"

#include "play/timercamera.hpp"

namespace zd {
namespace {

// Before its start a camera has not yet set its timer (the next frame's
// look finds it started); once its flight is over its hand-over has been
// made, and making it again would start the count-down a second time.
bool flying(const timercamera& camera) { return camera.started() && camera.cameraanim.active_self(); }

}  // namespace

int IntroSkipper::after_frame(Engine& engine) {
  int skipped = 0;
  for (auto* camera : engine.services().scenes().find_components<timercamera>()) {
    if (!flying(*camera)) continue;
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

bool IntroSkipper::intro_began(Engine& engine) {
  bool began = false;
  for (auto* camera : engine.services().scenes().find_components<timercamera>()) {
    if (!flying(*camera)) continue;
    const SceneObject o = camera->object();
    if (told_.insert({o.index(), o.generation()}).second) began = true;
  }
  return began;
}

}  // namespace zd
