// Input, video, music and the audio spectrum as a scenario scripts and
// checks them.
#include "app/runner_common.hpp"
#include "engine/devices.hpp"

namespace zd {

namespace {

// The table decides what is accepted, while the error text and the suggestion list repeat its
// names. A new phase has to be added in all three places.
TouchPhase touch_phase(const Arg& a) {
  static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                              {"moved", TouchPhase::Moved},
                                                              {"stationary", TouchPhase::Stationary},
                                                              {"ended", TouchPhase::Ended},
                                                              {"canceled", TouchPhase::Canceled}};
  const std::string name = a.text();
  for (const auto& [n, p] : phases)
    if (name == n) return p;
  a.error("must be began, moved, stationary, ended or canceled, not " + quoted_name(name) +
          did_you_mean(name, {"began", "moved", "stationary", "ended", "canceled"}));
}

// Starts from an empty state, so whatever the step leaves out goes back to its default: {"held":
// ["a"]} after a step that set the mouse also resets the mouse. The state is handed over only once
// it is complete, so an error in a late member leaves the device as it was.
InputState input_state(const Arg& a) {
  a.object({"axes", "held", "down", "mouse", "touches"});
  InputState state;
  if (auto axes = a.get("axes"))
    axes->each_member([&](const std::string& axis, const Arg& value) {
      // Refused at the axis's own path, instead of storing a value under a name the simulated
      // input does not know.
      if (!SimInput::is_axis(axis)) value.error("no axis named " + quoted_name(axis));
      state.axes[axis] = static_cast<float>(value.number());
    });
  if (auto held = a.get("held"))
    for (auto& k : held->texts()) state.held.insert(k);
  if (auto down = a.get("down"))
    for (auto& k : down->texts()) state.down.insert(k);
  if (auto mouse = a.get("mouse")) state.mouse = mouse->vec2();
  if (auto touches = a.get("touches"))
    touches->each_item([&](const Arg& t) {
      // Only the phase is required; a touch without position or delta keeps the defaults of Touch.
      t.object({"phase", "position", "delta"});
      Touch touch;
      touch.phase = touch_phase(t["phase"]);
      if (auto p = t.get("position")) touch.position = p->vec2();
      if (auto d = t.get("delta")) touch.delta = d->vec2();
      state.touches.push_back(touch);
    });
  return state;
}

// Everything written in the step is checked before the object is looked up, so a misspelt event is
// an error even when the target does not exist. Malformed input raises an error, while an object
// without a video player is a failed check.
void video_step(ScenarioSession& s, const Arg& a) {
  a.object({"target", "event", "message"});
  const Arg ev = a["event"];
  const std::string event = ev.text();
  VideoReport what;
  if (event == "prepared") what = VideoReport::Prepared;
  else if (event == "finished") what = VideoReport::Finished;
  else if (event == "error") what = VideoReport::Error;
  else ev.error("must be prepared, finished or error, not " + quoted_name(event));
  // Without this, a message given with prepared or finished would be accepted although it means
  // nothing there.
  if (a.has("message") && what != VideoReport::Error) a["message"].error("belongs to the error event");
  const std::string message = a.has("message") ? a["message"].text() : "";
  SceneObject o = s.target(a["target"], "video");
  if (!o) return;
  if (!o.part<VideoPart>()) return s.fail("video", "a video player on " + a["target"].text(), "none");
  s.engine().devices().video.report(o, what, message);
}

// Only the track is required. Members left out do not keep their earlier values: {"track": 1} sets
// an empty clip with position and length 0.
void music_step(ScenarioSession& s, const Arg& a) {
  a.object({"track", "clip", "position", "length"});
  const int32_t track = a["track"].int32();
  const std::string clip = a.has("clip") ? a["clip"].text() : "";
  const double position = a.has("position") ? a["position"].number() : 0;
  const double length = a.has("length") ? a["length"].number() : 0;
  s.engine().devices().music.set_state(track, clip, static_cast<float>(position), static_cast<float>(length));
}

void spectrum_step(ScenarioSession& s, const Arg& a) {
  a.object({"target", "samples"});
  const Arg samples = a["samples"];
  // The list must have exactly as many items as this array. The size check has to stay ahead of
  // the loop below, which writes through a running index with no bound of its own.
  SimSpectrum::Samples values{};
  if (!samples.raw().is_array() || samples.raw().size() != values.size())
    samples.error("must be a list of " + std::to_string(values.size()) + " numbers");
  size_t i = 0;
  samples.each_item([&](const Arg& x) { values[i++] = static_cast<float>(x.number()); });
  SceneObject o = s.target(a["target"], "spectrum");
  if (!o) return;
  if (!o.part<AudioSource>()) return s.fail("spectrum", "an audio source on " + a["target"].text(), "none");
  s.engine().devices().spectrum.set_samples(o, values);
}

// Checks of one object each: {"SEL": {"member": VALUE, ...}}, any subset of
// the members that `read` reports.
template <class Read>
void per_object(ScenarioSession& s, const Arg& a, const std::string& name, Read&& read) {
  // `read` answers nothing when the object lacks the part, otherwise a JSON object whose keys are
  // the members a scenario may ask for. A value added to a reader can therefore be checked without
  // a change here.
  each_object(s, a, name, [&](const std::string& check, SceneObject o, const Arg& want) {
    // Checked ahead of the part, so a value that is no object is an error even when the part is
    // missing.
    want.map();
    const std::optional<Json> found = read(o);
    if (!found) return s.fail(check, want.json(), "no " + name + " part on the object");
    want.each_member([&](const std::string& m, const Arg& value) {
      // A member the reader does not report is a mistake in the scenario, so it raises an error
      // instead of failing the check. The suggestion is drawn from the keys just read.
      if (!found->contains(m)) {
        std::vector<std::string> known;
        for (auto it = found->begin(); it != found->end(); ++it) known.push_back(it.key());
        value.error("not a member this check reads" + did_you_mean(m, known));
      }
      const Json& f = (*found)[m];
      // The found value decides which type the wanted one must have, so a text where a number
      // belongs is an error and not a mere mismatch. A found null demands no type: with no clip
      // playing, a wanted speed of 1 is compared with null, while a wanted null during playback is
      // refused as not a number.
      if (f.is_string()) value.text();
      else if (f.is_boolean()) value.boolean();
      else if (f.is_number()) value.number();
      // Each differing member fails on its own, under a name such as "video SEL.url", and the
      // remaining ones are still compared.
      if (!s.same(value.json(), f)) s.fail(check + "." + m, value.json(), f);
    });
  });
}

// The speed is null when there is no playing state, which keeps "nothing plays" apart from a clip
// held at speed 0.
std::optional<Json> animation_of(SceneObject o) {
  const AnimationPart* a = o.part<AnimationPart>();
  if (!a) return std::nullopt;
  const AnimationState* playing = a->playing_state();
  return Json{{"clip", a->playing()},
              {"speed", playing ? Json(playing->speed) : Json(nullptr)},
              {"fades", a->fades_started()}};
}

std::optional<Json> video_of(SceneObject o) {
  const VideoPart* v = o.part<VideoPart>();
  if (!v) return std::nullopt;
  return Json{{"url", v->url()}, {"playing", v->is_playing()}};
}

}  // namespace

void add_media_runner_steps(Vocabulary& v) {
  // This handler only refuses bad sizes and stores nothing; the size is read from the member again
  // when an engine starts.
  v.member("screen", "[WIDTH, HEIGHT]", "the simulated screen in pixels (default 1280 x 720)", MemberPhase::Platform,
           [](ScenarioSession&, const Arg& a) {
             const Vec2 size = a.vec2();
             if (!(size.x >= 1) || !(size.y >= 1) || size.x > 100000 || size.y > 100000)
               a.error("must be a width and a height from 1 to 100000 pixels");
           });
  // The screen size holds for every engine of the scenario.
  v.started([](ScenarioSession& s, Engine& e) {
    // Without the member nothing is set, and the input device keeps its own size.
    if (auto sc = s.member("screen")) {
      const Vec2 size = sc->vec2();
      // The casts drop fractions, so [1280.7, 720] gives 1280 x 720. A size within the member's
      // limits fits an int.
      e.devices().input.set_screen(static_cast<int>(size.x), static_cast<int>(size.y));
    }
  });

  // The argument is read in full before set_state is called, and the new state replaces the old
  // one without merging.
  v.step("input", "{\"axes\", \"held\", \"down\", \"mouse\", \"touches\"}", "replaces the whole held input state",
         [](ScenarioSession& s, const Arg& a) { s.engine().devices().input.set_state(input_state(a)); });
  v.step("video", "{\"target\": SEL, \"event\": \"prepared\"|\"finished\"|\"error\", \"message\": TEXT}",
         "the platform video player reports an event", video_step);
  v.step("music", "{\"track\": N, \"clip\": TEXT, \"position\": S, \"length\": S}",
         "the music playlist's state until the next music step", music_step);
  v.step("spectrum", "{\"target\": SEL, \"samples\": [64 numbers]}", "the spectrum the audio source reports from now on",
         spectrum_step);

  v.check("animation", "{\"SEL\": {\"clip\", \"speed\", \"fades\"}}", "the playing clip, its speed and cross-fades started",
          [](ScenarioSession& s, const Arg& a) { per_object(s, a, "animation", animation_of); });
  v.check("video", "{\"SEL\": {\"url\", \"playing\"}}", "a video player's address and state",
          [](ScenarioSession& s, const Arg& a) { per_object(s, a, "video", video_of); });
  v.check("cursor_locked", "BOOL", "the cursor-lock state", [](ScenarioSession& s, const Arg& a) {
    // Both values are plain booleans, so they are compared directly; boolean() raises an error for
    // anything else, such as 1 or "true".
    const bool locked = s.engine().devices().input.cursor_locked();
    if (locked != a.boolean()) s.fail("cursor_locked", a.json(), locked);
  });
}

}  // namespace zd
