// Scenario files written to break the runner: each is this file's clear
// error (or an honest result), never a crash, a hang or a stray folder.
#include <cstdlib>

#include "app/runner_fixture.hpp"
#include "support/environment_guard.hpp"

namespace zd {
namespace {

using testing::RunnerFixture;

class RunnerHostileTest : public RunnerFixture {};

// The brackets balance, so the text is valid JSON and depth is its one oddity: a depth of 3 gives
// {"store": [[[]]]}.
std::string deep_step(int depth) {
  return R"({"game": "..", "steps": [{"store": )" + std::string(depth, '[') + std::string(depth, ']') + "}]}";
}

TEST_F(RunnerHostileTest, HostileValuesAreErrorsNamingTheFileAndMember) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // One character more than the 255 bytes that common file systems allow for a single name.
  const std::string long_name(256, 'n');
  // The cases are raw text because a double, which ends near 1.8e308, could not carry 1e400 into a
  // dumped file. The 32-bit cases sit just past the edges: 4294967296 is one above the largest
  // unsigned value, and -2147483649 one below the smallest signed one. 1e39 fits a double but not
  // a float, which ends near 3.4e38.
  const std::vector<Case> cases = {
      {"number overflow", R"({"steps":[],"name":1e400})", "out of range"},
      {"overflow in a step", R"({"game": "..", "steps":[{"seconds": -1e999}]})", "out of range"},
      {"nested 100,000 deep", deep_step(100'000), "nested deeper than 256 levels"},
      {"long scene file name", R"({"game": "..", "scenes": {"x": ")" + long_name + R"(.json"}, "steps": []})",
       "scenes.x: cannot use"},
      {"long scene name", R"({"game": "..", "scenes": {")" + long_name + R"(": "nowhere.json"}, "steps": []})",
       "no scene file"},
      {"random beyond 32 bits", R"({"game": "..", "steps":[{"random": [4294967296]}]})",
       "random[0]: 4294967296 lies outside the 32-bit range"},
      {"negative random beyond 32 bits", R"({"game": "..", "steps":[{"random": [-2147483649]}]})",
       "outside the 32-bit range"},
      {"infinite time scale", R"({"game": "..", "steps":[{"load": "main"}, {"time_scale": 1e39}]})",
       "time_scale: is too large for a time scale"},
      {"negative time scale", R"({"game": "..", "steps":[{"load": "main"}, {"time_scale": -1}]})",
       "time_scale: must not be negative"},
      {"negative frame", R"({"game": "..", "frame": -0.02, "steps": []})", "\"frame\" must be a finite number above 0"},
      {"zero fixed", R"({"game": "..", "fixed": 0, "steps": []})", "\"fixed\" must be a finite number above 0"},
      {"negative frames", R"({"game": "..", "steps":[{"frames": -3}]})", "frames: must not be negative"},
      {"huge seconds", R"({"game": "..", "steps":[{"seconds": 1e300}]})", "seconds: is more frames"},
      {"negative seed", R"({"game": "..", "seed": -1, "steps": []})", "seed: must be a whole number from 0 up"},
      {"screenshot leaving its folder", R"({"game": "..", "steps":[{"screenshot": "../x"}]})",
       "screenshot: must be a plain file name"},
      {"long unknown member", R"({"game": "..", ")" + std::string(100'000, 'm') + R"(": 1, "steps": []})",
       "(100000 bytes)"},
  };
  for (const auto& c : cases) {
    const auto f = write_text("hostile", c.text);
    EXPECT_EQ(run({f}), 2) << c.what << ": " << out.str();
    const std::string o = out.str();
    // No case supplies a usable name, so the report falls back on the file's stem, "hostile".
    EXPECT_NE(o.find("ERROR hostile: " + f.string()), std::string::npos) << c.what << ": " << o.substr(0, 400);
    EXPECT_NE(o.find(c.expected), std::string::npos) << c.what << ": " << o.substr(0, 400);
    // Two of the inputs are over 100,000 bytes long, so this bound fails if a message quotes its
    // input in full. The substr calls above keep this test's own failure output short for the same
    // reason.
    EXPECT_LT(o.size(), 2000u) << c.what << ": a message never echoes a huge value whole";
  }
}

// A matcher that recursed once per group or per character would need a stack 20,000 or 100,000
// calls deep here.
TEST_F(RunnerHostileTest, PatternsCannotExhaustTheStack) {
  std::string nested;
  for (int i = 0; i < 20'000; ++i) nested += "(";
  nested += "info: a*";
  for (int i = 0; i < 20'000; ++i) nested += ")";
  // Shout logs 100,000 letters in one line, and the pattern reaches them through 20,000 nested
  // groups. The log puts "info: " before the text, so the pattern has to name it.
  const auto deep = write("deep", {{"steps",
                                     {{{"load", "main"}},
                                      {{"call", {{"target", "counter"}, {"component", "Counter"}, {"op", "Shout"}}}},
                                      {{"expect", {{"log_match", {nested}}}}}}}});
  EXPECT_EQ(run({deep}), 0) << out.str().substr(0, 400);
  // The group is left open, so the pattern itself is malformed: that is an error, code 2, and not
  // a failed check, code 1.
  const auto broken = write("broken", {{"steps", {{{"load", "main"}}, {{"expect", {{"log_match", {"(a"}}}}}}}});
  EXPECT_EQ(run({broken}), 2);
  EXPECT_NE(out.str().find("log_match[0]: not a regular expression this runner can match: missing )"),
            std::string::npos)
      << out.str();

  // "info: .*a" makes the star give back the last letter. Shout's line holds no b, so ".*b.*"
  // fails on it however the line is split, which is costly for a matcher that tries each split in
  // turn.
  const auto long_line = write("long", {{"steps",
                                         {{{"load", "main"}},
                                          {{"call", {{"target", "counter"}, {"component", "Counter"}, {"op", "Shout"}}}},
                                          {{"expect", {{"log_match", {"info: .*a"}}, {"log_absent_match", {".*b.*"}}}}}}}});
  EXPECT_EQ(run({long_line}), 0) << out.str().substr(0, 400);
}

TEST_F(RunnerHostileTest, NoScenarioFolderIsLeftOnAnyWayOut) {
  const auto tmp = game.dir() / "tmp";
  std::filesystem::create_directories(tmp);
  // One file for each way out: a pass, a failed check, an error in the starting store and an error
  // in a step after the scene has loaded.
  const std::vector<std::filesystem::path> files = {
      write("ok", {{"steps", {{{"load", "main"}}}}}),
      write("failing", {{"steps", {{{"load", "main"}}, {{"expect", {{"scene", "x"}}}}}}}),
      write("bad-store", {{"store", {{"k", 1.5}}}, {"steps", Json::array()}}),
      write("bad-step", {{"steps", {{{"load", "main"}}, {{"frames", "many"}}}}}),
  };
  {
    // The temporary folder is the test's own, so what is left there is this run's alone.
    const testing::EnvironmentGuard scoped({"TMPDIR"});
    testing::EnvironmentGuard::set("TMPDIR", tmp.string());
    // The two errors outrank the failed check, so the whole run returns 2.
    EXPECT_EQ(run(files), 2) << out.str();
  }
  EXPECT_NE(out.str().find("store.k: expected an integer or a text"), std::string::npos) << out.str();
  // The message is evaluated only when the expectation fails. By then tmp holds at least one
  // entry, so the iterator can be dereferenced.
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << std::filesystem::directory_iterator(tmp)->path();
}

TEST_F(RunnerHostileTest, AnInterruptionStopsTheRunAndCleansUp) {
  const auto tmp = game.dir() / "tmp";
  std::filesystem::create_directories(tmp);
  const auto f = write("long", {{"steps", {{{"load", "main"}}, {{"frames", 100}}}}});
  // options holds a pointer to this flag, so it has to outlive the run.
  std::atomic<bool> stop{false};
  // Built by hand because the fixture's run has no way to pass hooks or an interruption flag.
  RunnerOptions options;
  options.default_game = game.dir();
  options.interrupted = &stop;
  int frames = 0;
  options.hooks.on_frame = [&](ScenarioSession&) {
    // Raised during the third of 100 frames. The count of 3 below shows that the flag is looked at
    // between frames, inside a step, and not just between steps.
    if (++frames == 3) stop = true;
  };
  std::ostringstream o, e;
  {
    // The temporary folder is the test's own, so what is left there is this run's alone.
    const testing::EnvironmentGuard scoped({"TMPDIR"});
    testing::EnvironmentGuard::set("TMPDIR", tmp.string());
    // 130 is the shell convention for a program ended by SIGINT: 128 plus signal number 2.
    EXPECT_EQ(run_scenarios_command({f}, ScenarioCommand{}, options, types, o, e), 130);
  }
  EXPECT_EQ(frames, 3);
  EXPECT_NE(e.str().find("interrupted"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(RunnerHostileTest, AFrontEndCanPlayStepByStepWithItsOwnHooks) {
  const auto f = write("shots", {{"steps", {{{"load", "main"}}, {{"frames", 2}}, {{"screenshot", "menu"}}, {{"seconds", 0.04}}}}});
  RunnerOptions options;
  options.default_game = game.dir();
  std::vector<std::string> shots;
  int frames = 0, configured = 0;
  std::vector<size_t> steps;
  options.hooks.on_frame = [&](ScenarioSession&) { ++frames; };
  options.hooks.on_screenshot = [&](ScenarioSession& s, const std::string& name) {
    shots.push_back(name + "@" + std::to_string(s.engine().services().time().frame_count()));
  };
  options.hooks.on_step = [&](ScenarioSession&, size_t n, const OrderedJson&) { steps.push_back(n); };
  options.hooks.configure = [&](ScenarioSession&, PlatformParts& parts) {
    ++configured;
    // The hook receives the parts already filled in, and is called once for the session.
    EXPECT_TRUE(parts.clock && parts.random && parts.culture);
  };
  ScenarioSession session(f, types, options);
  EXPECT_EQ(session.step_count(), 4u);
  // Plays the load step alone, which runs no frame.
  EXPECT_TRUE(session.play_next());
  EXPECT_EQ(frames, 0);
  while (session.play_next()) {
  }
  // Asking again after the last step is allowed and still returns false.
  EXPECT_FALSE(session.play_next());
  // Two frames from the "frames" step, then 0.04 seconds at 0.02 a frame makes two more. The
  // screenshot adds none.
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(configured, 1);
  // The picture is taken at its place among the steps, after the first two frames and before the
  // last two.
  EXPECT_EQ(shots, std::vector<std::string>{"menu@2"});
  // Step numbers count from 1, as they do in the reports.
  EXPECT_EQ(steps, (std::vector<size_t>{1, 2, 3, 4}));
  EXPECT_TRUE(session.result().passed());
}

}  // namespace
}  // namespace zd
