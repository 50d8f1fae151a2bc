// What the scenario command reports: every file's line, the summary with
// errors counted, exit codes, the options, and what a failure shows.
#include "app/runner_fixture.hpp"

namespace zd {
namespace {

using testing::RunnerFixture;

class RunnerReportTest : public RunnerFixture {};

TEST_F(RunnerReportTest, ABrokenFileAmongGoodOnesIsReportedAndTheRunGoesOn) {
  const auto a = write("a", {{"name", "first"}, {"steps", Json::array()}});
  // This file parses, so its error carries the name written in it. The next one is not JSON at all
  // and is reported under its file stem, c.
  const auto b = write("b", {{"name", "broken"}, {"steps", {{{"lod", "main"}}}}});
  const auto c = write_text("c", "{ not json");
  const auto d = write("d", {{"name", "last"}, {"steps", {{{"load", "main"}}, {{"expect", {{"scene", "other"}}}}}}});
  // The error in b and the unreadable c do not keep d from being played; the errors then decide
  // the code.
  EXPECT_EQ(run({a, b, c, d}), 2);
  const std::string o = out.str();
  EXPECT_NE(o.find("PASS first\n"), std::string::npos) << o;
  EXPECT_NE(o.find("ERROR broken: " + b.string() + " step 1: unknown step \"lod\" (did you mean \"load\"?)\n"),
            std::string::npos) << o;
  EXPECT_NE(o.find("ERROR c: " + c.string() + ": not valid JSON"), std::string::npos) << o;
  EXPECT_NE(o.find("FAIL last\n"), std::string::npos) << o;
  // Cuts out the last line: the search starts before the final newline, finds the newline that
  // ends the line above, and steps one past it.
  EXPECT_EQ(o.substr(o.rfind('\n', o.size() - 2) + 1), "1 passed, 1 failed, 2 errors\n") << o;
}

// 0 means all passed, 1 that a check failed and 2 that there was an error. The fail and bad pair
// shows that 2 wins over 1.
TEST_F(RunnerReportTest, ExitCodesFollowTheWorstResult) {
  const auto pass = write("pass", {{"steps", Json::array()}});
  const auto fail = write("fail", {{"steps", {{{"load", "main"}}, {{"expect", {{"scene", "x"}}}}}}});
  const auto bad = write("bad", {{"steps", {{{"frames", -1}}}}});
  EXPECT_EQ(run({pass}), 0);
  // The summary mentions errors only when there are some; compare "1 passed, 1 failed, 2 errors"
  // in the test above.
  EXPECT_EQ(out.str(), "PASS pass\n1 passed, 0 failed\n");
  EXPECT_EQ(run({pass, fail}), 1);
  EXPECT_EQ(run({fail, bad}), 2);
  const auto empty = game.dir() / "empty";
  std::filesystem::create_directories(empty);
  // A folder with no scenarios in it counts as an error, so a mistyped path cannot look like a
  // pass.
  EXPECT_EQ(run({empty}), 2);
  EXPECT_NE(err.str().find("no scenario files found"), std::string::npos) << err.str();
}

TEST_F(RunnerReportTest, FilterListAndTrace) {
  const auto a = write("a", {{"name", "garage buys"}, {"steps", {{{"load", "main"}}, {{"frames", 2}}, {{"click", "plain"}}}}});
  const auto b = write("b", {{"name", "menu opens"}, {"steps", Json::array()}});
  ScenarioCommand list;
  list.list = true;
  EXPECT_EQ(run({a, b}, list), 0);
  EXPECT_NE(out.str().find("garage buys"), std::string::npos);
  EXPECT_NE(out.str().find("menu opens"), std::string::npos);
  EXPECT_EQ(out.str().find("PASS"), std::string::npos) << "a list plays nothing";

  ScenarioCommand filtered;
  // The filter matches part of a scenario's name, here "garage buys", and the scenarios left out
  // do not appear in the summary.
  filtered.filter = "garage";
  EXPECT_EQ(run({a, b}, filtered), 0);
  EXPECT_EQ(out.str(), "PASS garage buys\n1 passed, 0 failed\n");
  filtered.filter = "nothing like it";
  // A filter that selects nothing is an error for the same reason as an empty folder.
  EXPECT_EQ(run({a, b}, filtered), 2);
  EXPECT_NE(err.str().find("no scenario matches"), std::string::npos);

  ScenarioCommand trace;
  trace.trace = true;
  trace.filter = "garage";
  EXPECT_EQ(run({a, b}, trace), 0);
  const std::string o = out.str();
  EXPECT_NE(o.find("TRACE garage buys: step 1 (frame 0, 0 s): {\"load\":\"main\"}\n"), std::string::npos) << o;
  // The trace shows the clock as it stands when the step begins: step 2 ran two frames of 0.02
  // seconds, so step 3 starts at frame 2 and 0.04 s. The ignored click on plain does not fail the
  // scenario.
  EXPECT_NE(o.find("TRACE garage buys: step 3 (frame 2, 0.04 s): {\"click\":\"plain\"}\n"), std::string::npos) << o;
}

TEST_F(RunnerReportTest, IgnoredClicksAreShownWithALaterFailure) {
  // Neither click reaches Bump: btn has an inactive parent and plain cannot be interacted with.
  // The count stays 0, so the check in step 4 fails, with two ignored clicks before it and one
  // after.
  const auto f = write("clicks", {{"name", "clicks"},
                                  {"steps",
                                   {{{"load", "main"}},
                                    {{"click", "btn"}},
                                    {{"click", "plain"}},
                                    {{"expect", {{"field", {{"counter", {{"Counter.count", 1}}}}}}}},
                                    {{"click", "plain"}}}}});
  EXPECT_EQ(run({f}), 1);
  const std::string o = out.str();
  // One search text holds all four lines, so it also fixes their order and allows nothing between
  // them.
  EXPECT_NE(o.find("FAIL clicks\n"
                   "    step 2: click ignored: btn is inactive (parent panel)\n"
                   "    step 3: click ignored: plain is not interactable\n"
                   "    step 4: field counter Counter.count: wanted 1, found 0\n"),
            std::string::npos)
      << o;
  EXPECT_EQ(o.find("step 5: click ignored"), std::string::npos) << "a click after the last failure explains nothing";
  EXPECT_NE(err.str().find("clicks: seed "), std::string::npos) << "a failure prints the seed to replay it";

  const auto ok = write("quiet", {{"name", "quiet"}, {"steps", {{{"load", "main"}}, {{"click", "plain"}}}}});
  EXPECT_EQ(run({ok}), 0);
  EXPECT_EQ(out.str().find("ignored"), std::string::npos) << "a passing scenario shows no notes";
}

TEST_F(RunnerReportTest, ChecksReportInTheOrderWritten) {
  // Written as text to keep the member order. It is deliberately not alphabetical, since sorting
  // would put "active" before "scene".
  const auto f = write_text("order", R"({"game": "..", "steps": [{"load": "main"},
      {"expect": {"scene": "z", "active": {"counter": false}, "count": {"name:counter": 3}}}]})");
  EXPECT_EQ(run({f}), 1);
  const std::string o = out.str();
  const auto scene = o.find("step 2: scene"), active = o.find("step 2: active counter"), count = o.find("step 2: count");
  // Checking count is enough: npos is the largest size_t, so if either of the other two were
  // missing, one of the comparisons below would fail.
  ASSERT_NE(count, std::string::npos) << o;
  EXPECT_LT(scene, active) << o;
  EXPECT_LT(active, count) << o;
}

TEST_F(RunnerReportTest, CloseNamesAreSuggested) {
  struct Case {
    const char* what;
    Json steps;
    const char* expected;
  };
  // Each case misspells one name and leaves the rest valid. "bump" differs from "Bump" in case
  // alone, which shows that names are case-sensitive and that the suggestion looks past case.
  const std::vector<Case> cases = {
      {"check", {{{"expect", {{"scne", "main"}}}}}, "unknown check \"scne\" (did you mean \"scene\"?)"},
      {"step member", {{{"load", "main"}}, {{"call", {{"targte", "counter"}, {"component", "Counter"}, {"op", "Bump"}}}}},
       "call: unknown member \"targte\" (did you mean \"target\"?)"},
      {"component type", {{{"load", "main"}}, {{"call", {{"target", "counter"}, {"component", "Countr"}, {"op", "Bump"}}}}},
       "unknown component type \"Countr\" (did you mean \"Counter\"?)"},
      {"operation", {{{"load", "main"}}, {{"call", {{"target", "counter"}, {"component", "Counter"}, {"op", "bump"}}}}},
       "Counter has no operation \"bump\" (did you mean \"Bump\"?)"},
      {"field", {{{"load", "main"}}, {{"expect", {{"field", {{"counter", {{"Counter.cout", 0}}}}}}}}},
       "Counter has no field or property \"cout\" (did you mean \"count\"?)"},
      {"scene", {{{"load", "mian"}}}, "(did you mean \"main\"?)"},
  };
  for (const auto& c : cases) {
    const auto f = write("case", {{"steps", c.steps}});
    EXPECT_EQ(run({f}), 2) << c.what;
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.what << ": " << out.str();
  }
  // An unknown member at the top level is an error even though a correct "steps" stands beside it.
  const auto member = write("m", {{"stepz", Json::array()}, {"steps", Json::array()}});
  EXPECT_EQ(run({member}), 2);
  EXPECT_NE(out.str().find("unknown member \"stepz\" (did you mean \"steps\"?)"), std::string::npos) << out.str();

  const auto object = write("o", {{"steps", {{{"load", "main"}}, {{"click", "countr"}}}}});
  // An unknown object is a failure, code 1, unlike the misspelt names above, which give 2. The
  // suggestion is offered all the same.
  EXPECT_EQ(run({object}), 1);
  EXPECT_NE(out.str().find("click: wanted \"an object countr\", found \"none\" (did you mean \"counter\"?)"), std::string::npos)
      << out.str();
}

TEST_F(RunnerReportTest, AWrongTypeOfExpectedValueIsAnErrorNotAFailure) {
  struct Case {
    const char* what;
    Json check;
    const char* expected;
  };
  // A value of the wrong type could not match whatever the game did, so it is the scenario's
  // mistake: code 2, where a well-typed value that differs gives 1.
  const std::vector<Case> cases = {
      {"scene", {{"scene", 5}}, "step 2: expect.scene: expected a text, got a number 5"},
      {"active", {{"active", {{"counter", "yes"}}}}, "expect.active.counter: expected true or false"},
      {"position", {{"position", {{"counter", {1, 2}}}}}, "expect.position.counter: expected [x, y, z]"},
      {"count", {{"count", {{"counter", 1.5}}}}, "expect.count.counter: expected a whole number"},
      {"log", {{"log", "info: x"}}, "expect.log: expected a list of texts"},
      {"store", {{"store", {{"k", true}}}}, "expect.store.k: expected an integer, a text or null"},
      {"tolerance", {{"tolerance", -1}}, "expect.tolerance: must not be negative"},
      {"quit", {{"quit", 1}}, "expect.quit: expected true or false"},
  };
  for (const auto& c : cases) {
    const auto f = write("case", {{"steps", {{{"load", "main"}}, {{"expect", c.check}}}}});
    EXPECT_EQ(run({f}), 2) << c.what << ": " << out.str();
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.what << ": " << out.str();
  }
}

TEST_F(RunnerReportTest, JsonReportCarriesErrorsSeedsAndHashes) {
  // Fixture members, copied into the options by run, so they have to be set before it.
  hash = true;
  seed = 5;
  const auto a = write("a", {{"name", "fine"}, {"steps", {{{"load", "main"}}}}});
  const auto b = write("b", {{"name", "broken"}, {"steps", 3}});
  ScenarioCommand json;
  json.json = true;
  EXPECT_EQ(run({a, b}, json), 2);
  // Parses the whole of out, so in JSON mode nothing else may be printed to that stream.
  const Json doc = Json::parse(out.str());
  EXPECT_EQ(doc["passed"], 1);
  EXPECT_EQ(doc["errors"], 1);
  // Entries follow the order of the files given: index 0 is a, index 1 is b.
  EXPECT_EQ(doc["scenarios"][0]["seed"], 5);
  // 16 hexadecimal digits, that is 64 bits, the same width as on the HASH lines.
  EXPECT_EQ(doc["scenarios"][0]["hash"].get<std::string>().size(), 16u);
  EXPECT_NE(doc["scenarios"][1]["error"].get<std::string>().find("steps: expected a list"), std::string::npos);
}

TEST_F(RunnerReportTest, StepsCommandListsEveryRegisteredName) {
  std::ostringstream listed;
  const Vocabulary& v = standard_vocabulary();
  EXPECT_EQ(list_vocabulary_command(v, listed), 0);
  const std::string text = listed.str();
  ASSERT_FALSE(v.steps().empty());
  ASSERT_FALSE(v.checks().empty());
  // Steps and checks print alike, as two spaces, the name, two spaces and the arguments up to the
  // end of the line. A change to that layout breaks this search.
  for (const auto* group : {&v.steps(), &v.checks()})
    for (const auto& e : *group) {
      EXPECT_NE(text.find("  " + e.name + "  " + e.args + "\n"), std::string::npos) << e.name;
      // A step or check registered without a description fails here.
      EXPECT_FALSE(e.doc.empty()) << e.name;
    }
  for (const auto& m : v.members()) EXPECT_NE(text.find("  " + m.name + "  "), std::string::npos) << m.name;
}

// Steps and checks have separate name tables: "wait" is accepted once in each, and a second time
// in neither.
TEST(Vocabulary, RegisteringANameTwiceIsRefused) {
  Vocabulary v;
  v.step("wait", "N", "waits", [](ScenarioSession&, const Arg&) {});
  EXPECT_THROW(v.step("wait", "N", "again", [](ScenarioSession&, const Arg&) {}), std::logic_error);
  v.check("wait", "N", "a check may share a step's name", [](ScenarioSession&, const Arg&) {});
  EXPECT_THROW(v.check("wait", "N", "again", [](ScenarioSession&, const Arg&) {}), std::logic_error);
}

TEST(ClosestName, SuggestsOnlyLikelyTypos) {
  const std::vector<std::string> known = {"load", "frames", "seconds", "expect"};
  // One missing letter, a wrong capital and two swapped letters are close enough to suggest;
  // "banana" is near nothing in the list.
  EXPECT_EQ(closest_name("lod", known), "load");
  EXPECT_EQ(closest_name("Frames", known), "frames");
  EXPECT_EQ(closest_name("expcet", known), "expect");
  EXPECT_EQ(closest_name("banana", known), std::nullopt);
  EXPECT_EQ(closest_name("load", known), std::nullopt) << "an exact name needs no suggestion";
  // A name of 5,000 characters, far longer than the known ones, gets no suggestion.
  EXPECT_EQ(closest_name(std::string(5000, 'x'), known), std::nullopt);
}

}  // namespace
}  // namespace zd
