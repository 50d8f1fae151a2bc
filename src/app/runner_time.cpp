// Time: frames, the time scale, the wall clock and the random draws.
#include <cmath>
#include <limits>

#include "app/runner_common.hpp"
#include "engine/random.hpp"
#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"

namespace zd {

namespace {

// Zero is accepted and passed on; only negative counts are refused.
void frames_step(ScenarioSession& s, const Arg& a) {
  const int64_t n = a.integer();
  if (n < 0) a.error("must not be negative, got " + std::to_string(n));
  s.run_frames(n);
}

void seconds_step(ScenarioSession& s, const Arg& a) {
  // Halves round away from zero. With a frame of 0.25, 1.1 seconds is 4.4 frames and runs 4, while
  // 0.625 seconds is 2.5 frames and runs 3.
  const double frames = std::round(a.non_negative() / s.config().frame);
  if (frames > static_cast<double>(std::numeric_limits<int64_t>::max()))
    a.error("is more frames than a run can hold");
  s.run_frames(static_cast<int64_t>(frames));
}

void time_scale_step(ScenarioSession& s, const Arg& a) {
  const double scale = a.non_negative();
  // The engine keeps the scale as a float: beyond its range it would be
  // infinite.
  if (!std::isfinite(static_cast<float>(scale))) a.error("is too large for a time scale: " + shown_json(a.raw()));
  // Written through the time service, while the "time_scale" check reads the engine's own
  // time_scale().
  s.engine().services().time().set_time_scale(static_cast<float>(scale));
  s.engine().end_step();
}

void clock_step(ScenarioSession& s, const Arg& a) {
  a.object({"advance", "set"});
  // The two are equal when both members are given or neither is, so this one test refuses both
  // cases.
  if (a.has("advance") == a.has("set")) a.error("needs either \"advance\" or \"set\"");
  if (auto adv = a.get("advance")) {
    s.clock().advance(adv->number());
    return;
  }
  // Reached only when "set" is the member given, since the advance branch has returned.
  const Arg set = a["set"];
  const auto parsed = parse_iso8601(set.text());
  if (!parsed) set.error("not an ISO 8601 date and time: " + shown_json(set.raw()));
  // The parsed time is converted to the session clock's local time before it is set, and a result
  // the calendar cannot hold is refused, so the clock is left unchanged by a bad value.
  const auto local = to_local(*parsed, s.clock());
  if (!local) set.error("lies outside the calendar's range");
  s.clock().set(*local);
}

void random_step(ScenarioSession& s, const Arg& a) {
  std::vector<int32_t> values;
  // The whole list is read before script() is called, so a bad item stops the step before any of
  // the values are handed over.
  a.each_item([&](const Arg& x) { values.push_back(x.int32()); });
  s.random().script(std::move(values));
}

}  // namespace

void add_time_vocabulary(Vocabulary& v) {
  v.step("frames", "N", "runs N frames", frames_step);
  v.step("seconds", "S", "runs S / frame frames, rounded to the nearest whole number", seconds_step);
  v.step("time_scale", "SCALE", "sets the global time scale, as a component would", time_scale_step);
  v.step("clock", "{\"advance\": SECONDS} or {\"set\": \"ISO 8601\"}",
         "moves the wall clock; game time is not affected", clock_step);
  v.step("random", "[INTEGER]", "the next uniform random draws return these values in turn", random_step);
  v.check("time_scale", "SCALE", "the global time scale",
          [](ScenarioSession& s, const Arg& a) { compare(s, "time_scale", a.number(), s.engine().time_scale()); });
}

}  // namespace zd
