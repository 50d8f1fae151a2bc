#include "app/runner_media.hpp"

#include <algorithm>
#include <optional>

#include "engine/devices.hpp"

namespace zd {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Members of a step or check object, each known, else the scenario is wrong.
void only(ScenarioSession& s, const Json& j, const std::string& what, std::initializer_list<const char*> names) {
  if (!j.is_object()) s.error(what + " must be an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(names.begin(), names.end(), [&](const char* n) { return it.key() == n; }))
      s.error(what + ": unknown member " + quoted(it.key()));
}

double number(ScenarioSession& s, const Json& j, const std::string& what) {
  if (!j.is_number()) s.error(what + " must be a number");
  return j.get<double>();
}

std::string text(ScenarioSession& s, const Json& j, const std::string& what) {
  if (!j.is_string()) s.error(what + " must be a text");
  return j.get<std::string>();
}

Vec2 vec2(ScenarioSession& s, const Json& j, const std::string& what) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    s.error(what + " must be [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

// The object a step names; a missing one fails the step's check and the
// scenario goes on.
SceneObject target(ScenarioSession& s, const Json& v, const std::string& step) {
  const std::string sel = text(s, v.contains("target") ? v["target"] : Json(), step + ".target");
  SceneObject o = s.select(sel);
  if (!o) s.fail(step, "an object " + sel, "none");
  return o;
}

TouchPhase touch_phase(ScenarioSession& s, const Json& j) {
  static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                              {"moved", TouchPhase::Moved},
                                                              {"stationary", TouchPhase::Stationary},
                                                              {"ended", TouchPhase::Ended},
                                                              {"canceled", TouchPhase::Canceled}};
  const std::string name = text(s, j, "input.touches.phase");
  for (const auto& [n, p] : phases)
    if (name == n) return p;
  s.error("input.touches.phase must be began, moved, stationary, ended or canceled, not " + quoted(name));
}

InputState input_state(ScenarioSession& s, const Json& v) {
  only(s, v, "input", {"axes", "held", "down", "mouse", "touches"});
  InputState state;
  if (v.contains("axes")) {
    if (!v["axes"].is_object()) s.error("input.axes must map axis names to numbers");
    for (auto it = v["axes"].begin(); it != v["axes"].end(); ++it) {
      if (!SimInput::is_axis(it.key())) s.error("input.axes: no axis named " + quoted(it.key()));
      state.axes[it.key()] = static_cast<float>(number(s, it.value(), "input.axes." + it.key()));
    }
  }
  for (const char* list : {"held", "down"}) {
    if (!v.contains(list)) continue;
    if (!v[list].is_array()) s.error(std::string("input.") + list + " must be a list of key and button names");
    auto& into = list[0] == 'h' ? state.held : state.down;
    for (const auto& k : v[list]) into.insert(text(s, k, std::string("input.") + list));
  }
  if (v.contains("mouse")) state.mouse = vec2(s, v["mouse"], "input.mouse");
  if (v.contains("touches")) {
    if (!v["touches"].is_array()) s.error("input.touches must be a list of touches");
    for (const auto& t : v["touches"]) {
      only(s, t, "input.touches", {"phase", "position", "delta"});
      Touch touch;
      touch.phase = touch_phase(s, t.contains("phase") ? t["phase"] : Json());
      if (t.contains("position")) touch.position = vec2(s, t["position"], "input.touches.position");
      if (t.contains("delta")) touch.delta = vec2(s, t["delta"], "input.touches.delta");
      state.touches.push_back(touch);
    }
  }
  return state;
}

void video_step(ScenarioSession& s, const Json& v) {
  only(s, v, "video", {"target", "event", "message"});
  const std::string event = text(s, v.contains("event") ? v["event"] : Json(), "video.event");
  VideoReport what;
  if (event == "prepared") what = VideoReport::Prepared;
  else if (event == "finished") what = VideoReport::Finished;
  else if (event == "error") what = VideoReport::Error;
  else s.error("video.event must be prepared, finished or error, not " + quoted(event));
  if (v.contains("message") && what != VideoReport::Error) s.error("video.message belongs to the error event");
  const std::string message = v.contains("message") ? text(s, v["message"], "video.message") : "";
  SceneObject o = target(s, v, "video");
  if (!o) return;
  if (!o.video()) return s.fail("video", "a video player on " + v["target"].get<std::string>(), "none");
  s.engine().devices().video.report(o, what, message);
}

void music_step(ScenarioSession& s, const Json& v) {
  only(s, v, "music", {"track", "clip", "position", "length"});
  if (!v.contains("track") || !v["track"].is_number_integer()) s.error("music.track must be a whole number");
  const int64_t track = v["track"].get<int64_t>();
  if (track < INT32_MIN || track > INT32_MAX) s.error("music.track lies outside the 32-bit range");
  const std::string clip = v.contains("clip") ? text(s, v["clip"], "music.clip") : "";
  const double position = v.contains("position") ? number(s, v["position"], "music.position") : 0;
  const double length = v.contains("length") ? number(s, v["length"], "music.length") : 0;
  s.engine().devices().music.set_state(static_cast<int32_t>(track), clip, static_cast<float>(position),
                                       static_cast<float>(length));
}

void spectrum_step(ScenarioSession& s, const Json& v) {
  only(s, v, "spectrum", {"target", "samples"});
  const Json samples = v.contains("samples") ? v["samples"] : Json();
  SimSpectrum::Samples values{};
  if (!samples.is_array() || samples.size() != values.size())
    s.error("spectrum.samples must be a list of " + std::to_string(values.size()) + " numbers");
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<float>(number(s, samples[i], "spectrum.samples"));
  SceneObject o = target(s, v, "spectrum");
  if (!o) return;
  if (!o.audio()) return s.fail("spectrum", "an audio source on " + v["target"].get<std::string>(), "none");
  s.engine().devices().spectrum.set_samples(o, values);
}

// Checks of one object each: {"SEL": {"member": VALUE, ...}}, any subset of
// the members that `read` reports.
template <class Read>
void per_object(ScenarioSession& s, const Json& v, const std::string& name, Read&& read) {
  if (!v.is_object()) s.error("expect." + name + " must map selectors to checks");
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string check = name + " " + it.key();
    if (!it.value().is_object()) s.error("expect." + name + "." + it.key() + " must be an object");
    SceneObject o = s.select(it.key());
    if (!o) {
      s.fail(check, it.value(), "no such object");
      continue;
    }
    const std::optional<Json> found = read(o);
    if (!found) {
      s.fail(check, it.value(), "no " + name + " part on the object");
      continue;
    }
    for (auto m = it.value().begin(); m != it.value().end(); ++m) {
      if (!found->contains(m.key())) s.error("expect." + name + " has no member " + quoted(m.key()));
      if (!s.same(m.value(), (*found)[m.key()])) s.fail(check + "." + m.key(), m.value(), (*found)[m.key()]);
    }
  }
}

std::optional<Json> animation_of(SceneObject o) {
  const AnimationPart* a = o.animation();
  if (!a) return std::nullopt;
  const AnimationState* playing = a->playing_state();
  return Json{{"clip", a->playing()},
              {"speed", playing ? Json(playing->speed) : Json(nullptr)},
              {"fades", a->fades_started()}};
}

std::optional<Json> video_of(SceneObject o) {
  const VideoPart* v = o.video();
  if (!v) return std::nullopt;
  return Json{{"url", v->url()}, {"playing", v->is_playing()}};
}

}  // namespace

void add_media_runner_steps(RunnerExtensions& ext) {
  ext.steps["input"] = [](ScenarioSession& s, const Json& v) { s.engine().devices().input.set_state(input_state(s, v)); };
  ext.steps["video"] = video_step;
  ext.steps["music"] = music_step;
  ext.steps["spectrum"] = spectrum_step;

  ext.expects["animation"] = [](ScenarioSession& s, const Json& v) { per_object(s, v, "animation", animation_of); };
  ext.expects["video"] = [](ScenarioSession& s, const Json& v) { per_object(s, v, "video", video_of); };
  ext.expects["cursor_locked"] = [](ScenarioSession& s, const Json& v) {
    if (!v.is_boolean()) s.error("expect.cursor_locked must be true or false");
    const bool locked = s.engine().devices().input.cursor_locked();
    if (locked != v.get<bool>()) s.fail("cursor_locked", v, locked);
  };

  // The scenario's screen size; the runner has checked its form.
  ext.started.push_back([](ScenarioSession& s, Engine& e) {
    const Json& sc = s.scenario();
    if (!sc.contains("screen")) return;
    const int w = sc["screen"][0].get<int>(), h = sc["screen"][1].get<int>();
    if (w <= 0 || h <= 0) s.error("\"screen\" must be a width and a height above 0");
    e.devices().input.set_screen(w, h);
  });
}

}  // namespace zd
