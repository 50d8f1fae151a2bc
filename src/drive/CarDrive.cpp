#include "drive/CarDrive.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "drive/DriveRules.hpp"
#include "play/Health.hpp"
#include "play/checpoint.hpp"
#include "play/dead.hpp"
#include "play/khon.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

// How far above a checkpoint the ground under it is looked for, and how deep.
constexpr float kGroundSearchAbove = 3;
constexpr float kGroundSearchDepth = 30;
// A little air under the tyres when the car is put back, so it settles.
constexpr float kDropClearance = 0.1f;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void CarDrive::describe(TypeBuilder<CarDrive>& t) {
  t.summary("The player's car on raycast wheels: reads the driver's axes \"Vertical\" and \"Horizontal\" and the held button \"Handbrake\" from the input service, turns and spins the wheel children, and puts the car back on the road after it has been upside down or stuck for a while.");
  t.field("EngineForce", &CarDrive::EngineForce).doc("driving force in newtons at full throttle");
  t.field("ReverseForce", &CarDrive::ReverseForce).doc("force in newtons backing the car");
  t.field("TopSpeed", &CarDrive::TopSpeed).doc("forward speed in m/s beyond which the engine stops pushing");
  t.field("ReverseTopSpeed", &CarDrive::ReverseTopSpeed).doc("backward speed limit in m/s");
  t.field("BrakeForce", &CarDrive::BrakeForce).doc("brake force in newtons at full brake");
  t.field("HandbrakeForce", &CarDrive::HandbrakeForce).doc("brake force of the rear wheels under the handbrake");
  t.field("HandbrakeGrip", &CarDrive::HandbrakeGrip).doc("rear grip multiplier while the handbrake is held (below 1 lets the tail slide)");
  t.field("CoastBrake", &CarDrive::CoastBrake).doc("rolling resistance in newtons with no pedal pressed");
  t.field("Grip", &CarDrive::Grip).doc("tyre friction (higher holds corners better)");
  t.field("SteerAngle", &CarDrive::SteerAngle).doc("steering lock in degrees at a standstill");
  t.field("SteerAngleFast", &CarDrive::SteerAngleFast).doc("steering lock in degrees at top speed");
  t.field("SteerRate", &CarDrive::SteerRate).doc("how fast the wheels turn, degrees per second");
  t.field("FourWheelDrive", &CarDrive::FourWheelDrive).doc("drive all four wheels rather than the rear ones");
  t.field("WheelRadius", &CarDrive::WheelRadius).doc("wheel radius in metres");
  t.field("SuspensionRest", &CarDrive::SuspensionRest).doc("suspension length at rest, metres");
  t.field("SuspensionTravel", &CarDrive::SuspensionTravel).doc("how far the suspension compresses, metres");
  t.field("SuspensionStiffness", &CarDrive::SuspensionStiffness).doc("spring stiffness of the suspension");
  t.field("DampingCompression", &CarDrive::DampingCompression).doc("damping while the suspension compresses");
  t.field("DampingRelaxation", &CarDrive::DampingRelaxation).doc("damping while it extends");
  t.field("AntiRoll", &CarDrive::AntiRoll).doc("share of the tyres' side force that rolls the body: lower keeps the car flatter in turns");
  t.field("ResetAfter", &CarDrive::ResetAfter).doc("seconds upside down or stuck before the car is put back");
  t.field("StuckSpeed", &CarDrive::StuckSpeed).doc("below this speed in m/s with a pedal pressed the car counts as stuck");
  t.field("UprightLimit", &CarDrive::UprightLimit).doc("the car counts as upside down when the upward part of its own up direction falls below this");
  t.property("Speed", &CarDrive::Speed).doc("forward speed in m/s (negative backing up)");
  t.property("SpeedKmh", &CarDrive::SpeedKmh).doc("speed in km/h");
  t.property("Forward", &CarDrive::Forward).doc("the direction the car faces");
  t.property("Grounded", &CarDrive::Grounded).doc("whether any wheel touches the ground");
  t.property("CanStart", &CarDrive::CanStart).doc("whether the level lets the car drive now");
  t.property("UpsideDown", &CarDrive::UpsideDown).doc("whether the car lies upside down");
  t.property("Steering", &CarDrive::Steering).doc("the front wheels' steering angle now, degrees");
  t.property("Resets", &CarDrive::Resets).doc("how often the car was put back");
  t.op("ResetCar", &CarDrive::ResetCar).doc("puts the car back at the last checkpoint passed, or at its start");
}

drive::Tuning CarDrive::tuning() const {
  drive::Tuning t;
  t.engine_force = EngineForce;
  t.reverse_force = ReverseForce;
  t.top_speed = TopSpeed;
  t.reverse_top_speed = ReverseTopSpeed;
  t.brake_force = BrakeForce;
  t.handbrake_force = HandbrakeForce;
  t.handbrake_grip = HandbrakeGrip;
  t.coast_brake = CoastBrake;
  t.grip = Grip;
  t.steer_angle = SteerAngle;
  t.steer_angle_fast = SteerAngleFast;
  t.four_wheel_drive = FourWheelDrive;
  return t;
}

VehicleSetup CarDrive::setup() const {
  VehicleSetup s;
  for (const Wheel& w : wheels_) s.wheels.push_back({w.rest, WheelRadius, w.front});
  s.suspension_rest = SuspensionRest;
  s.suspension_travel = SuspensionTravel;
  s.suspension_stiffness = SuspensionStiffness;
  s.damping_compression = DampingCompression;
  s.damping_relaxation = DampingRelaxation;
  s.friction_slip = Grip;
  s.roll_influence = AntiRoll;
  // Bumps and landings may ask for several times the car's weight per
  // wheel; more than that is a fault of the data, not a landing.
  const Body* body = object().part<Body>();
  s.max_suspension_force = (body ? body->mass : 1000.0f) * 9.81f * 4;
  return s;
}

void CarDrive::on_start() {
  wheels_.clear();
  front_.clear();
  // The prefab's wheel children: every direct child named as a wheel,
  // "front" in the name for the steered ones.
  for (const SceneObject& c : object().children()) {
    if (!contains(c.name(), "wheel")) continue;
    Wheel w;
    w.object = c;
    w.rest = c.local_position();
    w.base = c.local_rotation();
    w.front = contains(c.name(), "front");
    wheels_.push_back(w);
    front_.push_back(wheels_.back().front);
  }
  if (wheels_.empty()) services().log().warning("CarDrive: " + object().name() + " has no wheel children");
  start_ = {object().position(), flat(object().forward())};
  services().physics().set_vehicle(object(), setup());
}

void CarDrive::on_destroy() { services().physics().remove_vehicle(object()); }

std::vector<const DriveRules*> CarDrive::rules() const {
  // Searching the scene's components costs a walk over all of them; the
  // level's rules are found once and then asked through their objects, so
  // rules switched off or removed since stop holding the car, as they would
  // with a fresh search.
  if (!rules_read_) {
    for (const DriveRules* r : services().scenes().find_components<DriveRules>())
      if (std::find(rules_.begin(), rules_.end(), r->object()) == rules_.end()) rules_.push_back(r->object());
    rules_read_ = true;
  }
  std::vector<const DriveRules*> out;
  for (const SceneObject& o : rules_) {
    if (!o || !o.active_in_hierarchy()) continue;
    for (const Component* c : o.components())
      if (const auto* r = dynamic_cast<const DriveRules*>(c); r && r->enabled) out.push_back(r);
  }
  return out;
}

bool CarDrive::CanStart() const {
  if (started_) return true;
  for (const DriveRules* r : rules())
    if (!r->Started()) return false;
  started_ = true;
  return true;
}

bool CarDrive::end_screen_up() const {
  const Scenes& scenes = services().scenes();
  for (const DriveRules* r : rules())
    if (r->ScreenUp()) return true;
  // The lives and health counters name their own game-over screens.
  for (const khon* k : scenes.find_components<khon>())
    if (k->Gameover.active_in_hierarchy()) return true;
  for (const Health* h : scenes.find_components<Health>())
    if (h->Gameover.active_in_hierarchy()) return true;
  // A lethal zone shows its crash screen among the objects it switches on.
  for (const dead* d : scenes.find_components<dead>())
    if (d->b.active_in_hierarchy() || d->c.active_in_hierarchy()) return true;
  return static_cast<bool>(scenes.find_with_tag("finish"));
}

void CarDrive::on_physics_step() {
  Physics& physics = services().physics();
  const float dt = services().time().fixed_delta_time();
  if (const auto state = physics.vehicle_state(object())) {
    speed_ = state->forward_speed;
    grounded_ = state->grounded();
  }
  const Input& input = services().input();
  drive::Controls c{input.axis("Vertical"), input.axis("Horizontal"), input.button("Handbrake")};
  const bool may_start = CanStart();
  if (!may_start) c = {};

  const drive::Tuning t = tuning();
  const float target = drive::steer_target(t, c.steer, speed_);
  const float step = SteerRate * dt;
  steering_ += std::clamp(target - steering_, -step, step);

  auto commands = drive::wheel_commands(t, c, speed_, steering_, front_);
  // Waiting for the start signal, the car stands on its brakes.
  if (!may_start)
    for (WheelCommand& w : commands) w.brake = BrakeForce / static_cast<float>(commands.size());
  physics.command_vehicle(object(), commands);
  track_recovery(dt, c);
}

void CarDrive::track_recovery(float dt, const drive::Controls& c) {
  const bool pushing = std::fabs(c.throttle) > 0.1f && std::fabs(speed_) < StuckSpeed;
  const bool stuck = UpsideDown() || !grounded_ || pushing;
  // The scene searches only run for a car in trouble.
  if (!stuck || !CanStart() || end_screen_up()) {
    stuck_for_ = 0;
    return;
  }
  stuck_for_ += dt;
  if (stuck_for_ >= ResetAfter) ResetCar();
}

float CarDrive::ride_height() const {
  float lowest = 0;
  for (const Wheel& w : wheels_) lowest = std::min(lowest, w.rest.y - WheelRadius);
  return -lowest + kDropClearance;
}

void CarDrive::ResetCar() {
  const Pose& target = passed_checkpoint_ ? last_checkpoint_ : start_;
  Vec3 place = target.position;
  // Stand on the ground under the checkpoint, whatever height its zone has.
  const Vec3 from = target.position + Vec3::up() * kGroundSearchAbove;
  for (const PhysicsHit& hit :
       services().physics().raycast_all(from, -Vec3::up(), kGroundSearchDepth, kDefaultLayers)) {
    bool own = false;
    for (SceneObject o = hit.object; o && !own; o = o.parent()) own = o == object();
    if (own) continue;
    place = hit.point + Vec3::up() * ride_height();
    break;
  }
  const Vec3 facing = target.facing.sqr_length() > 1e-6f ? target.facing : Vec3::forward();
  object().set_position(place);
  object().set_rotation(Quat::look_rotation(facing));
  services().physics().stop_body(object());
  steering_ = 0;
  stuck_for_ = 0;
  ++resets_;
}

void CarDrive::on_trigger_enter(SceneObject other) {
  const checpoint* cp = other.get_component<checpoint>();
  if (!cp) return;
  // Facing the course: toward the checkpoint that comes next, else the way
  // the car was going through this one.
  Vec3 facing = cp->b ? flat(cp->b.position() - other.position()) : flat(object().forward());
  if (facing.sqr_length() < 1e-6f) facing = flat(object().forward());
  last_checkpoint_ = {other.position(), facing.normalized()};
  passed_checkpoint_ = true;
}

void CarDrive::on_frame() {
  const auto state = services().physics().vehicle_state(object());
  if (!state) return;
  for (size_t i = 0; i < wheels_.size() && i < state->wheels.size(); ++i) {
    Wheel& w = wheels_[i];
    const WheelState& s = state->wheels[i];
    // The wheel hangs where its suspension holds it, turned by the
    // steering and rolled about the axle.
    const Vec3 local{w.rest.x, w.rest.y + SuspensionRest - s.suspension, w.rest.z};
    // A car at rest leaves its wheels be: every write marks the wheel moved
    // for all that follows the world.
    if (!(w.object.local_position() == local)) w.object.set_local_position(local);
    const Quat was = w.object.local_rotation();
    const bool kept = was.x == w.shown.x && was.y == w.shown.y && was.z == w.shown.z && was.w == w.shown.w;
    if (kept && s.spin == w.shown_spin && s.steering == w.shown_steering) continue;
    w.shown = Quat::angle_axis(s.steering * kRadToDeg, Vec3::up()) *
              Quat::angle_axis(s.spin * kRadToDeg, Vec3::right()) * w.base;
    w.shown_spin = s.spin;
    w.shown_steering = s.steering;
    w.object.set_local_rotation(w.shown);
  }
}

}  // namespace zd
