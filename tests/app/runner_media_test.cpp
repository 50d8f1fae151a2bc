// The scenario steps and checks of input, video, music, spectrum and
// animation, played through the runner against probe components.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cli.hpp"
#include "app/runner_vocabulary.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Copies what the platform reports into fields the scenario checks.
class MediaProbe : public Component {
 public:
  int32_t jumps = 0;
  float horizontal = 0;
  int32_t touches = 0;
  // -1 stands for no touch, since 0 and up are real phases.
  int32_t phase = -1;
  int32_t width = 0;
  int32_t track = 0;
  std::string clip;
  float position = 0;
  float h = 0;
  std::string message;

  // Scenarios reach these members by the names given here, as in "MediaProbe.jumps", and call the
  // operations as "Fade" and "Speed".
  static void describe(TypeBuilder<MediaProbe>& t) {
    t.field("jumps", &MediaProbe::jumps);
    t.field("horizontal", &MediaProbe::horizontal);
    t.field("touches", &MediaProbe::touches);
    t.field("phase", &MediaProbe::phase);
    t.field("width", &MediaProbe::width);
    t.field("track", &MediaProbe::track);
    t.field("clip", &MediaProbe::clip);
    t.field("position", &MediaProbe::position);
    t.field("h", &MediaProbe::h);
    t.field("message", &MediaProbe::message);
    t.op("Fade", &MediaProbe::Fade);
    t.op("Speed", &MediaProbe::Speed);
  }

  void on_start() override {
    VideoPart* v = object().part<VideoPart>();
    v->set_url("https://example.com/a.mp4");
    v->prepare();
    // Playback starts from this handler and not from on_start, so the player's "playing" stays
    // false until a prepared report has been delivered.
    v->prepared.add(handler("prepared"), [](VideoPart& p) { p.play(); }, alive());
    v->error.add(handler("error"), [this](VideoPart&, const std::string& m) { message = m; }, alive());
  }
  void on_frame() override {
    Input& in = services().input();
    // Counts presses and not frames: a button held for three frames adds 1.
    if (in.button_down("Jump")) ++jumps;
    if (in.key_down("L")) in.set_cursor_locked(true);
    horizontal = in.axis("Horizontal");
    touches = in.touch_count();
    // The count is tested first because there is no first touch to read when the list is empty.
    phase = touches ? static_cast<int32_t>(in.touches()[0].phase) : -1;
    width = in.screen_width();
    const MusicPlaylist& m = services().music();
    track = m.current_track();
    // With no current clip the pointer is null, so the field gets a text that a scenario can still
    // compare.
    clip = m.current_clip() ? m.current_clip()->name : "(none)";
    position = m.position();
    // The array starts uninitialised and get_spectrum_data fills it. The probe keeps the sample at
    // index 62, so a test has to put its telling value there.
    float samples[64];
    services().spectrum().get_spectrum_data(object(), samples, 0, FftWindow::Triangle);
    h = samples[62];
  }
  void Fade(std::string name) { object().part<AnimationPart>()->cross_fade(name); }
  // There is a playing state only once a clip plays, so a scenario has to call Fade before Speed.
  void Speed(float s) { object().part<AnimationPart>()->playing_state()->speed = s; }
};

class RunnerMediaTest : public ::testing::Test {
 protected:
  // The three objects differ in their parts: probe has video, audio and animation, idle has video
  // alone, and plain has none of them. Checks and steps aimed at the wrong object use the last
  // two.
  RunnerMediaTest() {
    types.add<MediaProbe>("MediaProbe");
    game.add_scene("main", {{"objects",
                             {{{"name", "probe"},
                               {"video", Json::object()},
                               {"audio", {{"clip", "song"}}},
                               {"animation", {{"clips", {"idle", "walk"}}}},
                               {"components", {{{"type", "MediaProbe"}}}}},
                              {{"name", "idle screen"}, {"id", "idle"}, {"video", Json::object()}},
                              {{"name", "plain"}}}}});
  }
  // Each run overwrites the same s.json and empties both streams, so a test with several runs must
  // check the output of one before starting the next.
  int run(const Json& scenario) {
    const auto path = game.dir() / "scenarios" / "s.json";
    std::filesystem::create_directories(path.parent_path());
    Json s = scenario;
    s["game"] = "..";
    std::ofstream(path) << s.dump(1);
    out.str("");
    err.str("");
    RunnerOptions options;
    options.default_game = game.dir();
    return run_scenarios_command({path}, false, options, types, out, err);
  }
  // Wraps the fields in a "field" check on the object probe: {"MediaProbe.h", 0} becomes {"field":
  // {"probe": {"MediaProbe.h": 0}}}.
  static Json probe_fields(Json fields) { return {{"field", {{"probe", std::move(fields)}}}}; }

  TypeRegistry types;
  testing::TestGame game;
  std::ostringstream out, err;
};

TEST_F(RunnerMediaTest, InputStepsReachComponentsAsTheFormatSays) {
  // Input stays in force until the next input step: after three frames the axis still reads 0.5
  // and the touch is still there, while Jump has counted one press. The second input step names
  // just the key L, and one frame later the axis and the touches are back at 0, so an input step
  // replaces the whole state and does not add to it.
  const Json steps = {
      {{"load", "main"}},
      {{"input", {{"axes", {{"Horizontal", 0.5}}}, {"down", {"Jump"}}, {"touches", {{{"phase", "moved"}, {"position", {1, 2}}}}}}}},
      {{"frames", 3}},
      {{"expect", probe_fields({{"MediaProbe.jumps", 1}, {"MediaProbe.horizontal", 0.5}, {"MediaProbe.touches", 1},
                                {"MediaProbe.phase", 1}, {"MediaProbe.width", 800}})}},
      {{"expect", {{"cursor_locked", false}}}},
      {{"input", {{"down", {"L"}}}}},
      {{"frames", 1}},
      {{"expect", {{"cursor_locked", true}}}},
      {{"expect", probe_fields({{"MediaProbe.horizontal", 0}, {"MediaProbe.touches", 0}})}},
  };
  EXPECT_EQ(run({{"screen", {800, 600}}, {"steps", steps}}), 0) << out.str() << err.str();
}

TEST_F(RunnerMediaTest, VideoReportsArriveAtTheNextFrameAndTheCheckReadsThePlayer) {
  // A video step queues its report and the next frame delivers it. That is why "playing" is still
  // false right after "prepared" and true one frame later, once the probe's handler has called
  // play. The error report takes the same path, stops playback and leaves its message in the
  // probe. The target is found both as "probe" and as "name:probe".
  const Json steps = {
      {{"load", "main"}},
      {{"frames", 1}},
      {{"expect", {{"video", {{"probe", {{"url", "https://example.com/a.mp4"}, {"playing", false}}},
                              {"idle", {{"url", ""}, {"playing", false}}}}}}}},
      {{"video", {{"target", "probe"}, {"event", "prepared"}}}},
      {{"expect", {{"video", {{"probe", {{"playing", false}}}}}}}},
      {{"frames", 1}},
      {{"expect", {{"video", {{"probe", {{"playing", true}}}}}}}},
      {{"video", {{"target", "name:probe"}, {"event", "error"}, {"message", "no route"}}}},
      {{"frames", 1}},
      {{"expect", {{"video", {{"probe", {{"playing", false}}}}}}}},
      {{"expect", probe_fields({{"MediaProbe.message", "no route"}})}},
  };
  EXPECT_EQ(run({{"steps", steps}}), 0) << out.str() << err.str();
}

TEST_F(RunnerMediaTest, MusicSpectrumAndAnimationStepsAndChecks) {
  Json samples = Json::array();
  // All 64 samples are zero except the one at index 62, which the probe copies into h.
  for (int i = 0; i < 64; ++i) samples.push_back(i == 62 ? 0.5 : 0.0);
  // Before any music step the playlist reports track -1 and no clip. The position still reads 75.9
  // after two frames, so frames do not advance it. An animation that has not played reports an
  // empty clip and a null speed. Fading to walk a second time raises the fade count to 2 but keeps
  // the speed of -1.5, and loading the scene again starts the count from 0.
  const Json steps = {
      {{"load", "main"}},
      {{"frames", 1}},
      {{"expect", probe_fields({{"MediaProbe.track", -1}, {"MediaProbe.clip", "(none)"}, {"MediaProbe.h", 0}})}},
      {{"music", {{"track", 0}, {"clip", "Intro"}, {"position", 75.9}, {"length", 3725}}}},
      {{"spectrum", {{"target", "probe"}, {"samples", samples}}}},
      {{"frames", 2}},
      {{"expect", probe_fields({{"MediaProbe.track", 0}, {"MediaProbe.clip", "Intro"}, {"MediaProbe.position", 75.9},
                                {"MediaProbe.h", 0.5}})}},
      {{"expect", {{"animation", {{"probe", {{"clip", ""}, {"fades", 0}, {"speed", nullptr}}}}}}}},
      {{"call", {{"target", "probe"}, {"component", "MediaProbe"}, {"op", "Fade"}, {"args", {"walk"}}}}},
      {{"call", {{"target", "probe"}, {"component", "MediaProbe"}, {"op", "Speed"}, {"args", {-1.5}}}}},
      {{"call", {{"target", "probe"}, {"component", "MediaProbe"}, {"op", "Fade"}, {"args", {"walk"}}}}},
      {{"expect", {{"animation", {{"probe", {{"clip", "walk"}, {"speed", -1.5}, {"fades", 2}}}}}}}},
      {{"load", "main"}},
      {{"expect", {{"animation", {{"probe", {{"fades", 0}}}}}}}},
  };
  EXPECT_EQ(run({{"steps", steps}}), 0) << out.str() << err.str();
}

TEST_F(RunnerMediaTest, FailedChecksAndMissingTargetsAreReportedAndTheRunGoesOn) {
  // Each step after the load fails in its own way: a wrong value and a missing part, an unknown
  // target, a target without an audio source, and two wrong states in one step. Later steps still
  // run, and both failures of a single expect are reported.
  const Json steps = {
      {{"load", "main"}},
      {{"expect", {{"animation", {{"probe", {{"clip", "run"}}}, {"plain", {{"fades", 0}}}}}}}},
      {{"video", {{"target", "ghost"}, {"event", "prepared"}}}},
      {{"spectrum", {{"target", "idle"}, {"samples", Json(std::vector<double>(64, 0.0))}}}},
      {{"expect", {{"cursor_locked", true}, {"video", {{"idle", {{"playing", true}}}}}}}},
  };
  // Well-formed steps that do not come true are failures, code 1, even where the target object
  // does not exist.
  EXPECT_EQ(run({{"name", "media failures"}, {"steps", steps}}), 1) << err.str();
  const std::string o = out.str();
  // The leading spaces and the closing newline are part of each text, so a line with anything
  // added at its end would not match.
  for (const char* line : {"    step 2: animation probe.clip: wanted \"run\", found \"\"\n",
                           "    step 2: animation plain: wanted {\"fades\":0}, found \"no animation part on the object\"\n",
                           "    step 3: video: wanted \"an object ghost\", found \"none\"\n",
                           "    step 4: spectrum: wanted \"an audio source on idle\", found \"none\"\n",
                           "    step 5: cursor_locked: wanted true, found false\n",
                           "    step 5: video idle.playing: wanted true, found false\n"})
    EXPECT_NE(o.find(line), std::string::npos) << line << "\nin:\n" << o;
}

TEST_F(RunnerMediaTest, MalformedMediaStepsStopTheScenarioWithAClearError) {
  struct Case {
    Json step;
    const char* expected;
  };
  // Each expected text starts from the path of the faulty member or quotes the name that was not
  // recognised, so the author of a scenario can find the place.
  const std::vector<Case> cases = {
      {{{"video", {{"target", "probe"}, {"event", "paused"}}}}, "video.event: must be prepared, finished or error"},
      {{{"video", {{"target", "probe"}, {"event", "prepared"}, {"message", "x"}}}}, "video.message: belongs to the error event"},
      {{{"spectrum", {{"target", "probe"}, {"samples", {1, 2, 3}}}}}, "spectrum.samples: must be a list of 64 numbers"},
      {{{"input", {{"axes", {{"Sideways", 1}}}}}}, "no axis named \"Sideways\""},
      {{{"input", {{"touches", {{{"phase", "held"}}}}}}}, "input.touches[0].phase: must be began"},
      {{{"input", {{"keys", {"R"}}}}}, "input: unknown member \"keys\""},
      {{{"music", {{"track", "first"}}}}, "music.track: expected a whole number"},
      {{{"expect", {{"animation", {{"probe", {{"weight", 1}}}}}}}}, "expect.animation.probe.weight: not a member this check reads"},
      {{{"expect", {{"cursor_locked", "yes"}}}}, "expect.cursor_locked: expected true or false"},
  };
  for (const auto& c : cases) {
    // The load comes first so that the scene exists and the malformed step is what stops the
    // scenario. Code 2 tells this from a failed check, which gives 1.
    EXPECT_EQ(run({{"steps", {{{"load", "main"}}, c.step}}}), 2) << c.step.dump();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.step.dump() << ": " << out.str();
  }
  // A width of 0 lies just below the allowed range and is refused even though there are no steps
  // to play.
  EXPECT_EQ(run({{"screen", {0, 600}}, {"steps", Json::array()}}), 2);
  EXPECT_NE(out.str().find("screen: must be a width and a height from 1 to 100000 pixels"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace zd
