#include "app/bench_drivers.hpp"

#include <array>
#include <memory>

#include "app/car_pilot.hpp"
#include "drive/CarDrive.hpp"
#include "engine/engine.hpp"
#include "engine/scene_builder.hpp"
#include "play/DrivingLine.hpp"
#include "play/coin.hpp"

namespace zd {

BenchDriver autopilot_driver() {
  struct State {
    std::unique_ptr<Autopilot> pilot;
    int32_t resets = 0;
  };
  return [state = std::make_shared<State>()](Engine& e, double) {
    InputState input;
    const SceneObject car = e.services().scenes().find_with_tag("Player");
    auto* drive = car ? car.get_component<CarDrive>() : nullptr;
    if (!drive) return input;
    if (!state->pilot) {
      auto* line = e.services().scenes().find_component<DrivingLine>();
      if (!line || line->waypoints.size() < 2) return input;
      state->pilot = std::make_unique<Autopilot>(path_of(*line), line->width);
      state->resets = drive->Resets();
    }
    const CarView view = car_view(car, *drive);
    if (drive->Resets() != state->resets) {
      state->resets = drive->Resets();
      state->pilot->rejoin(view);
    }
    std::vector<Vec3> coins;
    for (auto* c : e.services().scenes().find_components<coin>()) coins.push_back(c->object().position());
    const Controls c = state->pilot->drive(view, coins, look_ahead(e, *state->pilot, view, car));
    input.axes["Vertical"] = c.vertical;
    input.axes["Horizontal"] = c.horizontal;
    if (c.handbrake) input.held.insert("Handbrake");
    return input;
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
    return InputState{};
  };
}

}  // namespace zd
