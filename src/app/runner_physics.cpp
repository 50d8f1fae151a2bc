// Physics as a scenario drives it: trigger and collision events, moves, and
// the checks of where things are.
#include <cmath>

#include "app/runner_common.hpp"

namespace zd {

namespace {

void trigger_step(ScenarioSession& s, const Arg& a) {
  a.object({"volume", "other", "phase", "steps"});
  const Arg phase_arg = a["phase"];
  const std::string phase = phase_arg.text();
  // Has no initial value: each accepted phase sets it, and the last branch relies on error() not
  // returning.
  World::TriggerPhase p;
  if (phase == "enter") p = World::TriggerPhase::Enter;
  else if (phase == "stay") p = World::TriggerPhase::Stay;
  else if (phase == "exit") p = World::TriggerPhase::Exit;
  else phase_arg.error("must be enter, stay or exit, got " + shown_json(phase_arg.raw()) +
                       did_you_mean(phase, {"enter", "stay", "exit"}));
  // Without "steps" the event is delivered once.
  int64_t repeat = 1;
  if (auto st = a.get("steps")) {
    repeat = st->integer();
    if (repeat < 1) st->error("must be 1 or more");
    // Entering and leaving are single events, so only staying can be repeated.
    if (p != World::TriggerPhase::Stay) st->error("applies to the stay phase only");
  }
  // Both selectors are looked up before either result is tested, so a missing volume does not keep
  // the other selector from being tried.
  SceneObject vol = s.target(a["volume"], "trigger");
  SceneObject other = s.target(a["other"], "trigger");
  if (!vol || !other) return;
  // Each delivery is followed by its own end_step(): "stay" with steps 3 gives deliver, end,
  // deliver, end, deliver, end. The two handles are not looked up again between rounds.
  for (int64_t i = 0; i < repeat; ++i) {
    s.engine().world().deliver_trigger(vol, other, p);
    s.engine().end_step();
  }
}

// One delivery and one end_step(), with no phase or repeat; "object" is passed first and "other"
// second.
void collide_step(ScenarioSession& s, const Arg& a) {
  a.object({"object", "other"});
  SceneObject x = s.target(a["object"], "collide");
  SceneObject y = s.target(a["other"], "collide");
  if (!x || !y) return;
  s.engine().world().deliver_collision(x, y);
  s.engine().end_step();
}

// Sets the position directly. No trigger or collision is delivered here; a scenario names those
// with their own steps.
void move_step(ScenarioSession& s, const Arg& a) {
  a.object({"target", "to"});
  const Vec3 to = a["to"].vec3();
  if (SceneObject o = s.target(a["target"], "move")) o.set_position(to);
}

}  // namespace

void add_physics_vocabulary(Vocabulary& v) {
  v.step("trigger", "{\"volume\": SEL, \"other\": SEL, \"phase\": \"enter\"|\"stay\"|\"exit\", \"steps\": N}",
         "trigger events as the physics would deliver them, to both objects", trigger_step);
  v.step("collide", "{\"object\": SEL, \"other\": SEL}", "a collision begins between the two", collide_step);
  v.step("move", "{\"target\": SEL, \"to\": [x, y, z]}", "puts the object there", move_step);

  v.check("position", "{\"SEL\": [x, y, z]}", "world position", [](ScenarioSession& s, const Arg& a) {
    each_object(s, a, "position", [&](const std::string& c, SceneObject o, const Arg& w) {
      compare(s, c, numbers(w, 3, "[x, y, z]"), vec3_json(o.position()));
    });
  });
  v.check("scale", "{\"SEL\": [x, y, z]}", "local scale", [](ScenarioSession& s, const Arg& a) {
    each_object(s, a, "scale", [&](const std::string& c, SceneObject o, const Arg& w) {
      compare(s, c, numbers(w, 3, "[x, y, z]"), vec3_json(o.local_scale()));
    });
  });
  v.check("angle", "{\"SEL\": DEGREES}", "rotation about z as the platform reports it (0 to 360)",
          [](ScenarioSession& s, const Arg& a) {
            each_object(s, a, "angle", [&](const std::string& c, SceneObject o, const Arg& w) {
              const double want = w.number();
              const double found = o.rotation().to_euler().z;
              // Measures the shorter way round the circle. Wanted 0 and found 359.99995 give d =
              // 359.99995, and 360 - d = 0.00005 is within the default tolerance. Wanted -90 and
              // found 270 differ by 360, which fmod turns into 0, so they match.
              const double d = std::fmod(std::fabs(want - found), 360.0);
              // The tiny extra term keeps a difference that lies right at the tolerance from
              // failing through rounding.
              if (std::min(d, 360.0 - d) > s.tolerance() + 1e-12) s.fail(c, want, found);
            });
          });
}

}  // namespace zd
