#include "app/bench_drivers.hpp"

#include <array>
#include <memory>

#include "app/autopilot_seat.hpp"
#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "engine/scene_builder.hpp"

namespace zd {

BenchDriver autopilot_driver() {
  // The seat autoplay drives with; made on the first frame, for its engine.
  return [seat = std::shared_ptr<AutopilotSeat>()](Engine& e, double) mutable {
    if (!seat) seat = std::make_shared<AutopilotSeat>(e);
    // Without a car or a driving line (a menu, a level still loading) the
    // seat lets go of the controls, as a person's hands would.
    if (seat->drive()) seat->release();
  };
}

BenchDriver garage_tour() {
  // Buttons in the order a person might press them: through the cars, into
  // the paint and back, the level lists open and shut. A button that is not
  // showing is passed over, so a notice in the way only costs a step.
  static constexpr std::array kTour = {
      "welcome-close",        "car-next",          "car-next",          "car-prev",
      "car-prev",             "car-upgrade",       "colour-2",          "colour-4",
      "car-colours-close",    "open-driving-levels", "driving-levels-close", "open-parking-levels",
      "parking-notice-ok",    "parking-levels-close", "car-next",        "car-prev",
  };
  constexpr double kPause = 0.75;
  return [step = size_t{0}, next_at = kPause](Engine& e, double elapsed) mutable {
    const SceneContext* ctx = e.scene_context();
    while (ctx && elapsed >= next_at) {
      next_at += kPause;
      const auto it = ctx->ids.find(kTour[step % kTour.size()]);
      ++step;
      if (it != ctx->ids.end() && it->second.active_in_hierarchy()) {
        e.click(it->second);
        break;
      }
    }
    e.devices().input.set_state({});
  };
}

}  // namespace zd
