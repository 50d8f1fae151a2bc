// The scenario runner's report and exit codes, on scenario files written
// here: what passes, what fails with which line, and what cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cli.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// A component whose effects a scenario can observe in three ways: the count field, a log line, and
// whether its first child is active. Bump is registered twice, as an ordinary operation and as the
// internal "Hidden", so both routes lead to the same effect.
class Counter : public Component {
 public:
  int32_t count = 0;
  static void describe(TypeBuilder<Counter>& t) {
    t.field("count", &Counter::count);
    t.op("Bump", &Counter::Bump);
    t.internal_op("Hidden", &Counter::Bump);
  }
  // The first Bump comes about a second after the start, not at once: a check straight after
  // loading finds count 0, one after 1.02 seconds finds 1.
  void on_start() override { invoke_repeating("Bump", 1, 1); }
  void Bump() {
    ++count;
    services().log().info("count " + std::to_string(count));
    // Odd counts switch the first child on and even ones off, so lamp is active at 1 and inactive
    // at 2. The empty test keeps index 0 from being read on an object without children.
    object().children().empty() ? void() : object().children()[0].set_active(count % 2 == 1);
  }
};

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    types.add<Counter>("Counter");
    // The scene the scenarios share: lamp starts inactive, so finding it active proves that a Bump
    // ran, and a click on btn reaches the counter's Bump by object name.
    game.add_scene("main", {{"objects",
                             {{{"name", "counter"},
                               {"components", {{{"type", "Counter"}}}},
                               {"children", {{{"name", "lamp"}, {"active", false}}}}},
                              {{"name", "btn"},
                               {"button", {{"onClick", {{{"target", "counter"}, {"component", "Counter"}, {"op", "Bump"}}}}}}}}}});
  }
  // Writes a scenario under the game's scenarios folder and returns its path. Writing the same
  // name again replaces the file, which the loop over unreadable cases relies on.
  std::filesystem::path write(const std::string& name, const Json& scenario) {
    const auto path = game.dir() / "scenarios" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    Json s = scenario;
    // The scenario sits one folder below the game, so ".." leads back to game.dir().
    s["game"] = "..";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a run reads it.
    std::ofstream(path) << s.dump(1);
    return path;
  }
  // Returns the command's exit code: the tests expect 0 when all pass, 1 for failed checks and 2
  // for something unreadable. Both streams are emptied first, so a test that runs several times
  // sees just the latest report.
  int run(const std::vector<std::filesystem::path>& files, bool json = false) {
    out.str("");
    err.str("");
    RunnerOptions options;
    options.default_game = game.dir();
    return run_scenarios_command(files, json, options, types, out, err);
  }

  TypeRegistry types;
  testing::TestGame game;
  std::ostringstream out, err;
};

TEST_F(RunnerTest, PassingScenarioPrintsPassAndSummary) {
  // The 1.02 seconds take the clock just past the first repeat, giving count 1. The click adds one
  // without waiting, giving 2. With the time scale at 0, five more seconds must not fire the
  // repeat: the count stays 2 and "count 3" is never logged.
  const auto f = write("ok", {{"name", "bumps every second"},
                              {"steps",
                               {{{"load", "main"}},
                                {{"seconds", 1.02}},
                                {{"expect", {{"field", {{"counter", {{"Counter.count", 1}}}}}, {"active", {{"lamp", true}}}, {"log", {"info: count 1"}}}}},
                                {{"click", "btn"}},
                                {{"expect", {{"field", {{"counter", {{"Counter.count", 2}}}}}}}},
                                {{"time_scale", 0}},
                                {{"seconds", 5}},
                                {{"expect", {{"field", {{"counter", {{"Counter.count", 2}}}}}, {"log_absent", {"info: count 3"}}}}}}}});
  EXPECT_EQ(run({f}), 0) << out.str() << err.str();
  // The whole output is compared, so a passing run may print nothing beyond these two lines.
  EXPECT_EQ(out.str(), "PASS bumps every second\n1 passed, 0 failed\n");
}

// Steps are numbered from 1, with the load as step 1. No time passes, so the count found is 0.
// Step 3 holds two wrong checks and both must be listed, and step 4 must still be tried after
// them.
TEST_F(RunnerTest, FailedChecksAreListedWithStepWantedAndFoundAndTheRunGoesOn) {
  const auto f = write("bad", {{"name", "wrong count"},
                               {"steps",
                                {{{"load", "main"}},
                                 {{"expect", {{"field", {{"counter", {{"Counter.count", 7}}}}}}}},
                                 {{"expect", {{"scene", "elsewhere"}, {"exists", {{"ghost", true}}}}}},
                                 {{"expect", {{"log", {"info: never"}}}}}}}});
  EXPECT_EQ(run({f}), 1);
  const std::string o = out.str();
  EXPECT_NE(o.find("FAIL wrong count\n"), std::string::npos) << o;
  EXPECT_NE(o.find("    step 2: field counter Counter.count: wanted 7, found 0\n"), std::string::npos) << o;
  EXPECT_NE(o.find("    step 3: scene: wanted \"elsewhere\", found \"main\"\n"), std::string::npos) << o;
  EXPECT_NE(o.find("    step 3: exists ghost: wanted true, found false\n"), std::string::npos) << o;
  // Just the start of this line is fixed; the wording after "log" is free to change.
  EXPECT_NE(o.find("    step 4: log"), std::string::npos) << o;
  EXPECT_NE(o.find("0 passed, 1 failed"), std::string::npos) << o;
}

TEST_F(RunnerTest, JsonReportCarriesTheSameResults) {
  // The loaded scene is "main", so asking for "x" gives one failure, at step 2.
  const auto f = write("j", {{"name", "json"}, {"steps", {{{"load", "main"}}, {{"expect", {{"scene", "x"}}}}}}});
  EXPECT_EQ(run({f}, true), 1);
  // All of standard output is parsed as one document, so stray text around the JSON would fail the
  // test.
  const Json doc = Json::parse(out.str());
  EXPECT_EQ(doc["failed"], 1);
  EXPECT_EQ(doc["scenarios"][0]["name"], "json");
  EXPECT_EQ(doc["scenarios"][0]["failures"][0]["step"], 2);
}

// Each case breaks one thing, from the shape of a step to a scene or operation the game lacks. All
// must give 2, not the 1 of a failed check. The scenarios carry no name, so the report falls back
// on the file's stem, "case".
TEST_F(RunnerTest, UnreadableScenariosExitWithTwoAndTheErrorLine) {
  struct Case {
    const char* what;
    Json scenario;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"unknown step", {{"steps", {{{"jump", 1}}}}}, "unknown step \"jump\""},
      {"two members", {{"steps", {{{"frames", 1}, {"seconds", 1}}}}}, "exactly one member"},
      {"unknown member", {{"stepz", Json::array()}, {"steps", Json::array()}}, "unknown member \"stepz\""},
      {"unknown scene", {{"steps", {{{"load", "nowhere"}}}}}, "no scene named \"nowhere\""},
      {"unknown op", {{"steps", {{{"load", "main"}}, {{"call", {{"target", "counter"}, {"component", "Counter"}, {"op", "Nope"}}}}}}}, "no operation \"Nope\""},
      {"bad clock", {{"clock", "yesterday"}, {"steps", Json::array()}}, "clock: not an ISO 8601 date and time"},
      {"bad regex", {{"steps", {{{"load", "main"}}, {{"expect", {{"log_match", {"("}}}}}}}}, "regular expression"},
  };
  for (const auto& c : cases) {
    const auto f = write("case", c.scenario);
    EXPECT_EQ(run({f}), 2) << c.what;
    // The error line is looked for in the normal report, not in the error stream.
    EXPECT_NE(out.str().find("ERROR case: " + f.string()), std::string::npos) << c.what << ": " << out.str();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.what << ": " << out.str();
  }
}

// The broken file stands between two good ones, so the output shows both that the order is kept
// and that the third still runs. A scenario with no steps passes, as it has nothing to fail.
TEST_F(RunnerTest, AnUnreadableScenarioIsReportedInItsPlaceAndTheRunGoesOn) {
  const auto good = write("a-good", {{"name", "first"}, {"steps", Json::array()}});
  const auto bad = write("b-bad", {{"steps", {{{"jump", 1}}}}});
  const auto later = write("c-later", {{"name", "third"}, {"steps", Json::array()}});
  // One unreadable file makes the exit code 2 although the other two pass. The summary then gains
  // an errors count, which the all-pass summary does not have.
  EXPECT_EQ(run({good, bad, later}), 2);
  EXPECT_EQ(out.str(), "PASS first\nERROR b-bad: " + bad.string() +
                           " step 1: unknown step \"jump\"\nPASS third\n2 passed, 0 failed, 1 errors\n");
}

TEST_F(RunnerTest, MalformedSceneFileExitsWithTwoNamingFileObjectAndField) {
  // The field count is an integer and "many" is text. Name and id differ on purpose of the check
  // below: the message must use the id "c1".
  game.add_scene("broken", {{"objects", {{{"name", "c"}, {"id", "c1"}, {"components", {{{"type", "Counter"}, {"fields", {{"count", "many"}}}}}}}}}});
  const auto f = write("broken", {{"steps", {{{"load", "broken"}}}}});
  EXPECT_EQ(run({f}), 2);
  EXPECT_NE(out.str().find("broken.json: object \"c1\": field Counter.count"), std::string::npos) << out.str();
}

// The opening store value of 10 counts as durable. Setting 20 shows at once in the store but not
// in the durable copy, so an abrupt restart falls back to 10. An orderly restart keeps 30 in both.
// A null stands for a key that is not there, as with "other", which is never set.
TEST_F(RunnerTest, InternalOperationsAreReachableByCallAndFlushDecidesWhatSurvivesAbruptEnd) {
  const auto f = write("store", {{"store", {{"AllScore", 10}}},
                                 {"steps",
                                  {{{"load", "main"}},
                                   {{"call", {{"target", "counter"}, {"component", "Counter"}, {"op", "Hidden"}}}},
                                   {{"store", {{"AllScore", 20}, {"name", "x"}}}},
                                   {{"expect", {{"store", {{"AllScore", 20}, {"name", "x"}, {"other", nullptr}}}, {"durable", {{"AllScore", 10}, {"name", nullptr}}}}}},
                                   {{"restart", "abrupt"}},
                                   {{"expect", {{"store", {{"AllScore", 10}}}}}},
                                   {{"store", {{"AllScore", 30}}}},
                                   {{"restart", "orderly"}},
                                   {{"expect", {{"store", {{"AllScore", 30}}}, {"durable", {{"AllScore", 30}}}}}}}}});
  EXPECT_EQ(run({f}), 0) << out.str() << err.str();
}

TEST_F(RunnerTest, FoldersRunInNameOrderSkippingFixtures) {
  // The second file in name order is written first, so the expected order cannot come from the
  // order of creation.
  write("b", {{"name", "second"}, {"steps", Json::array()}});
  write("a", {{"name", "first"}, {"steps", Json::array()}});
  std::filesystem::create_directories(game.dir() / "scenarios" / "fixtures");
  // This is scene data, not a scenario. Were it picked up, the exact report below would no longer
  // match.
  std::ofstream(game.dir() / "scenarios" / "fixtures" / "scene.json") << R"({"objects": []})";
  EXPECT_EQ(run({game.dir() / "scenarios"}), 0) << err.str();
  EXPECT_EQ(out.str(), "PASS first\nPASS second\n2 passed, 0 failed\n");
}

}  // namespace
}  // namespace zd
