// Scenario files checked without playing them: every problem of a file in
// one run, with the file, the step and the member.
#include <gtest/gtest.h>

#include <sstream>

#include "app/arg_forms.hpp"
#include "app/check_scenarios.hpp"
#include "app/runner_fixture.hpp"

namespace zd::testing {
namespace {

// Lets a test give a scenario as inline text: the text is written to a file, and the checker's
// problems come back as a list of lines.
class CheckScenarios : public RunnerFixture {
 protected:
  std::vector<std::string> check(const std::string& name, const std::string& text) {
    // A new cache for each call, so no check can lean on scene contents that an earlier one
    // gathered.
    SceneObjectsCache cache;
    return check_scenario_file(write_text(name, text), game.dir(), types, cache);
  }
};

// Puts one problem on each line, so a failed expectation can print them all and a search need not
// know which entry holds the text.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Guards against false alarms. Six kinds of step go through, and the last one combines a tolerance
// with five checks, so a form that the checker wrongly rejects shows up here.
TEST_F(CheckScenarios, AGoodFileHasNoProblem) {
  const auto errors = check("good", R"({"steps": [
    {"load": "main"},
    {"click": "btn"},
    {"call": {"target": "counter", "component": "Counter", "op": "Bump"}},
    {"set": {"target": "counter", "component": "Counter", "field": "count", "value": 2}},
    {"frames": 3},
    {"expect": {"tolerance": 0.1, "active": {"panel": false}, "field": {"counter": {"Counter.count": 2}},
                "exists": {"removed-later": false}, "count": {"name:plain": 1}, "scene": "main"}}
  ]})");
  EXPECT_TRUE(errors.empty()) << joined(errors);
}

// One row of the table below: a broken scenario and a fragment of the message it must produce. A
// fragment is enough, so a row does not depend on the other errors its file may cause.
struct Case {
  const char* what;
  const char* steps;    // the steps list, or a whole file when it starts with '!'
  const char* message;  // in one of the errors
};

// Steps are numbered from 1. Rows that name an object start with a load step, because selectors
// are looked up in the scenes the scenario loads; their fault is therefore in step 2. Where a row
// holds a near miss such as "clik", the suggested spelling is part of the expected text.
TEST_F(CheckScenarios, EachKindOfProblemIsNamedWithItsStepAndMember) {
  const Case cases[] = {
      {"unknown step", R"([{"load": "main"}, {"clik": "btn"}])", "step 2: unknown step \"clik\" (did you mean \"click\"?)"},
      {"unknown check", R"([{"load": "main"}, {"expect": {"activ": {"panel": true}}}])",
       "step 2: unknown check \"activ\" (did you mean \"active\"?)"},
      {"wrong value type", R"([{"frames": "ten"}])", "step 1: frames: expected a whole number, got a text \"ten\""},
      {"wrong check value", R"([{"load": "main"}, {"expect": {"active": {"panel": "yes"}}}])",
       "step 2: expect.active.panel: expected true or false"},
      {"unknown member of a step", R"([{"load": "main"}, {"slider": {"target": "btn", "vlaue": 1}}])",
       "step 2: slider: unknown member \"vlaue\" (did you mean \"value\"?)"},
      {"not one of the choices", R"([{"restart": "sudden"}])", "step 1: restart: expected \"abrupt\" or \"orderly\""},
      {"a step of two members", R"([{"load": "main", "frames": 1}])", "step 1: a step has exactly one member"},
      {"selector naming nothing", R"([{"load": "main"}, {"click": "bnt"}])",
       "step 2: click: no object \"bnt\" in the scenes it loads (main) (did you mean \"btn\"?)"},
      {"name selector naming nothing", R"([{"load": "main"}, {"expect": {"text": {"name:plian": "x"}}}])",
       "step 2: expect.text.name:plian: no object \"name:plian\" in the scenes it loads (main) (did you mean \"name:plain\"?)"},
      {"reference naming nothing", R"([{"load": "main"}, {"set": {"target": "counter", "component": "Counter", "field": "count", "value": {"ref": "ghost"}}}])",
       "step 2: set.value.ref: no object \"ghost\""},
      {"component missing on the target", R"([{"load": "main"}, {"call": {"target": "plain", "component": "Counter", "op": "Bump"}}])",
       "step 2: call.target: \"plain\" carries no Counter"},
      {"unknown component type", R"([{"load": "main"}, {"call": {"target": "counter", "component": "Countr", "op": "Bump"}}])",
       "step 2: call.component: unknown component type \"Countr\" (did you mean \"Counter\"?)"},
      {"unknown operation", R"([{"load": "main"}, {"call": {"target": "counter", "component": "Counter", "op": "Bmup"}}])",
       "step 2: call.op: Counter has no operation \"Bmup\" (did you mean \"Bump\"?)"},
      {"unknown field", R"([{"load": "main"}, {"expect": {"field": {"counter": {"Counter.cont": 1}}}}])",
       "Counter has no field or property \"cont\" (did you mean \"count\"?)"},
      {"scene not in the build", R"([{"load": "mian"}])", "step 1: load: scene \"mian\" is not in the build (did you mean \"main\"?)"},
      {"unknown top-level member", "!{\"stpes\": [], \"steps\": []}", "unknown member \"stpes\" (did you mean \"steps\"?)"},
      {"top-level member of the wrong type", "!{\"seed\": -1.5, \"steps\": []}", "seed: expected a whole number"},
      {"no steps", "!{\"name\": \"x\"}", "missing member \"steps\""},
      {"not JSON", "!{\"steps\": [", "bad.json"},
  };
  for (const auto& c : cases) {
    // A plain row such as "[]" becomes {"steps": []}. Only a row marked with "!" can break what
    // lies outside the list, such as a top-level member or the JSON itself.
    const std::string text = c.steps[0] == '!' ? std::string(c.steps + 1) : std::string(R"({"steps": )") + c.steps + "}";
    const auto errors = check("bad", text);
    const std::string all = joined(errors);
    EXPECT_NE(all.find(c.message), std::string::npos) << c.what << ":\n" << all;
    // Every row is written under the name "bad", so the file must be named whatever the fault. For
    // the row that is not JSON, the file name is all that is asked.
    EXPECT_NE(all.find("bad.json"), std::string::npos) << c.what;
  }
}

// Five problems in one file: the top-level member is expected first, then one each from steps 2
// and 3, then two from step 4, whose checks are judged separately.
TEST_F(CheckScenarios, EveryProblemOfAFileInOneRunInStepOrder) {
  const auto errors = check("many", R"({"stpes": 1, "steps": [
    {"load": "main"},
    {"click": "ghost"},
    {"frames": -0.5},
    {"expect": {"active": {"counter": 1}, "scene": 3}}
  ]})");
  // An assertion that stops the test, because the lines below index the list and would read past
  // the end of a shorter one.
  ASSERT_EQ(errors.size(), 5u) << joined(errors);
  EXPECT_NE(errors[0].find("unknown member \"stpes\""), std::string::npos);
  EXPECT_NE(errors[1].find("step 2: click: no object \"ghost\""), std::string::npos);
  EXPECT_NE(errors[2].find("step 3: frames"), std::string::npos);
  EXPECT_NE(errors[3].find("step 4: expect.active.counter"), std::string::npos);
  EXPECT_NE(errors[4].find("step 4: expect.scene"), std::string::npos);
}

// Expects 0 when all files are clean and 2 when a file has a problem or the folder does not exist.
TEST_F(CheckScenarios, TheCommandCountsFilesAndAnswersAsCheckDoes) {
  write_text("good", R"({"steps": [{"load": "main"}, {"click": "btn"}]})");
  std::ostringstream out;
  EXPECT_EQ(check_scenarios_command({game.dir() / "scenarios"}, game.dir(), types, out), 0) << out.str();
  EXPECT_NE(out.str().find("ok: 1 scenario files check cleanly"), std::string::npos) << out.str();

  write_text("bad", R"({"steps": [{"load": "main"}, {"click": "nothing-here"}]})");
  // Empties the captured text, so the searches below see only the second run.
  out.str("");
  EXPECT_EQ(check_scenarios_command({game.dir() / "scenarios"}, game.dir(), types, out), 2);
  EXPECT_NE(out.str().find("error: "), std::string::npos);
  // The good file is still in the folder, which makes two files with one error between them.
  EXPECT_NE(out.str().find("1 error(s) in 1 of 2 scenario files"), std::string::npos) << out.str();

  out.str("");
  // A folder that is not there must not count as an empty, clean set, or a mistyped path would
  // pass.
  EXPECT_EQ(check_scenarios_command({game.dir() / "no-such-folder"}, game.dir(), types, out), 2);
}

// The check reads the vocabulary's own forms: each must be readable, so a
// new step with a form the check cannot read fails here, not in a designer's run.
TEST(ArgForms, EveryFormOfTheStandardVocabularyReads) {
  const Vocabulary& v = standard_vocabulary();
  // Steps and checks have the same list type and are walked together. The expectations do not stop
  // at a failure, so one run names every form that cannot be read.
  for (const auto* list : {&v.steps(), &v.checks()})
    for (const auto& e : *list) EXPECT_NO_THROW(parse_arg_form(e.args)) << e.name << ": " << e.args;
  for (const auto& m : v.members()) EXPECT_NO_THROW(parse_arg_form(m.args)) << m.name << ": " << m.args;
}

TEST(ArgForms, ShapesOfTheForms) {
  using K = ArgForm::Kind;
  struct FormCase {
    const char* form;
    K kind;
  };
  // Similar shapes must be told apart. Three names in brackets are a tuple, while one bracketed
  // choice is a list. A placeholder such as "SEL" as the key makes a map, while named members such
  // as "target" make an object.
  const FormCase cases[] = {
      {"\"SEL\"", K::Text},           {"N", K::Integer},
      {"0..3", K::Integer},           {"true or false", K::Boolean},
      {"[x, y, z]", K::Tuple},        {"[64 numbers]", K::Tuple},
      {"{\"SEL\": BOOL}", K::Map},    {"{\"KEY\": INTEGER, TEXT or null}", K::Map},
      {"{...}", K::AnyObject},        {"\"abrupt\" or \"orderly\"", K::OneOf},
      {"[\"SCENE\" or INDEX]", K::List}, {"{\"target\": SEL, \"value\": NUMBER}", K::Object},
  };
  // Comparing as integers makes a mismatch print plain numbers beside the form.
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(parse_arg_form(c.form).kind), static_cast<int>(c.kind)) << c.form;
  // Four names between the brackets give a count of 4.
  EXPECT_EQ(parse_arg_form("[r, g, b, a]").count, 4u);
  EXPECT_EQ(parse_arg_form("\"SEL\"").role, ArgForm::Role::Selector);
  EXPECT_THROW(parse_arg_form("wibble"), std::invalid_argument);
  // Member names need their quotes: the quoted form of this kind is read as an object above, the
  // bare one is refused.
  EXPECT_THROW(parse_arg_form("{target: SEL}"), std::invalid_argument);
}

}  // namespace
}  // namespace zd::testing
