/*
 * Turns a scripted report into a queued call on the player's video part.
 */
#include "engine/sim_video.hpp"

namespace zd {

void SimVideo::report(SceneObject player, VideoReport what, std::string message) {
  // The closure owns the message, since it may run after report() has returned.
  post_([player, what, message = std::move(message)] {
    VideoPart* v = player.part<VideoPart>();
    if (!v) return;
    switch (what) {
      case VideoReport::Prepared: v->report_prepared(); break;
      case VideoReport::Finished: v->report_end_reached(); break;
      case VideoReport::Error: v->report_error(message); break;
    }
  });
}

}  // namespace zd
