#include "app/autopilot_seat.hpp"

#include "app/car_pilot.hpp"
#include "drive/CarDrive.hpp"
#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "play/DrivingLine.hpp"
#include "play/coin.hpp"

namespace zd {

namespace {

constexpr unsigned kFramesPerClearLook = 2;

}  // namespace

void AutopilotSeat::find_car() {
  // The car driven stays the one until it is gone, switched off or no
  // longer the player's (a revived car is a new object): a search walks
  // the whole scene.
  if (car_ && car_.active_in_hierarchy() && car_.compare_tag("Player") && drive_) return;
  car_ = e_.services().scenes().find_with_tag("Player");
  drive_ = car_ ? car_.get_component<CarDrive>() : nullptr;
  resets_seen_ = drive_ ? drive_->Resets() : 0;
}

void AutopilotSeat::find_coins() {
  if (!coins_read_) {
    for (const coin* c : e_.services().scenes().find_components<coin>()) coins_.push_back(c->object());
    coins_read_ = true;
  }
  coin_places_.clear();
  for (const SceneObject& o : coins_) {
    if (!o || !o.active_in_hierarchy()) continue;
    const coin* c = o.get_component<coin>();
    if (c && c->enabled) coin_places_.push_back(o.position());
  }
}

std::optional<std::string> AutopilotSeat::drive() {
  Controls c;
  if (auto why = decide(c)) return why;
  InputState input;
  input.axes["Vertical"] = c.vertical;
  input.axes["Horizontal"] = c.horizontal;
  if (c.handbrake) input.held.insert("Handbrake");
  e_.devices().input.set_state(input);
  return std::nullopt;
}

std::optional<std::string> AutopilotSeat::decide(Controls& out) {
  find_car();
  if (!car_ || !drive_) return "no drivable car tagged Player";
  if (!pilot_) {
    auto* line = e_.services().scenes().find_component<DrivingLine>();
    if (!line || line->waypoints.size() < 2) return "the level carries no driving line";
    pilot_ = std::make_unique<Autopilot>(path_of(*line), line->width);
  }
  const CarView view = car_view(car_, *drive_);
  if (drive_->Resets() != resets_seen_) {
    // The car put itself back on the road: drive on from where it stands.
    resets_seen_ = drive_->Resets();
    ++rejoins_;
    pilot_->rejoin(view);
  }
  find_coins();
  // The fan of casts is the dearest part of a look. While the way ahead is
  // clear a look every other frame does: anything coming into reach is
  // seen a fiftieth of a second later. Once something is there it is
  // looked at every frame.
  if (!seen_.empty() || looks_++ % kFramesPerClearLook == 0) look_ahead_points(e_, view, car_, seen_);
  obstacles_.clear();
  for (const Vec3& p : seen_) obstacles_.push_back(pilot_->place(view, p));
  out = pilot_->drive(view, coin_places_, obstacles_);
  return std::nullopt;
}

void AutopilotSeat::release() { e_.devices().input.set_state({}); }

}  // namespace zd
