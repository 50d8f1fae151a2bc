// The scenario's `device` member, the `ad` step and the `ads`, `opened` and
// `intents` checks, played through the runner against a probe component.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cli.hpp"
#include "app/runner_vocabulary.hpp"
#include "platform/ads.hpp"
#include "platform/android.hpp"
#include "platform/browser.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Uses the SDK as a placement component does and logs what it receives; its
// operations reach the bridge and the browser as the garage's links do.
class AdsProbe : public Component {
 public:
  // Kept for the component's whole life, so Detach and Attach act on the same listener and its
  // handlers survive being removed and added again.
  AdListenerRef listener;

  // The names given here are what a scenario's "call" step uses as its "op"; a method left out
  // could not be reached from the steps.
  static void describe(TypeBuilder<AdsProbe>& t) {
    t.field("listener", &AdsProbe::listener);
    t.op("Show", &AdsProbe::Show);
    t.op("Detach", &AdsProbe::Detach);
    t.op("Attach", &AdsProbe::Attach);
    t.op("Open", &AdsProbe::Open);
    t.op("Rate", &AdsProbe::Rate);
  }

  // Makes one configure, one prepare and one add call, which are the counts the first ads check
  // expects. The handlers are connected before the listener is added, so it is complete when
  // reports can reach it.
  void on_start() override {
    Ads& ads = services().ads();
    ads.configure("app-id");
    ads.prepare_rewarded("R");
    listener = ads.create_listener();
    listener->rewarded_loaded.add(handler("loaded"), [this](const std::string& id) {
      // Asks whether the ad is loaded when the report is delivered, not when it was loaded. A show
      // in between turns "ready" into "gone".
      say("loaded " + id + (services().ads().is_loaded(id) ? " ready" : " gone"));
    }, alive());
    listener->rewarded_closed.add(handler("closed"), [this](const AdReward& r) {
      say("closed " + r.placement_id + (r.rewarded ? " rewarded" : " skipped"));
    }, alive());
    listener->error.add(handler("error"), [this](const AdError& e) { say("error " + e.placement_id + " " + e.reason); },
                        alive());
    ads.add_listener(listener);
  }
  void Show(std::string placement) { services().ads().show(placement); }
  // Calls remove_listener even if the listener is already out, so two calls count as two removals.
  void Detach() { services().ads().remove_listener(listener); }
  void Attach() { services().ads().add_listener(listener); }
  void Open(std::string url) { services().browser().open(url); }
  // The store link: an intent with the given action field, address and,
  // unless empty, package.
  void Rate(std::string action_field, std::string address, std::string package) {
    AndroidBridge& a = services().android();
    // Any bridge call in the block may throw AndroidError, from creating the intent to starting
    // it. All of them end in the same "not started" line, so the log does not tell which step
    // failed.
    try {
      const char* intent_class = "android.content.Intent";
      AndroidObject intent = a.create(intent_class);
      // The action is given by field name and looked up on the Intent class: "ACTION_EDIT" becomes
      // "android.intent.action.EDIT", the text the intents check sees.
      a.call(intent, "setAction", {android_as<std::string>(a.get_static(intent_class, action_field), "action")});
      a.call(intent, "setData", {a.call_static("android.net.Uri", "parse", {address})});
      // Without this call the intent has no package, which the check below expects as null.
      if (!package.empty()) a.call(intent, "setPackage", {package});
      a.call(a.current_activity(), "startActivity", {intent});
      say("started");
    } catch (const AndroidError&) {
      say("not started");
    }
  }

 private:
  // The scenario's log checks see these lines with "info: " in front.
  void say(const std::string& s) { services().log().info(s); }
};

class RunnerAdsTest : public ::testing::Test {
 protected:
  RunnerAdsTest() {
    types.add<AdsProbe>("AdsProbe");
    game.add_scene("main", {{"objects", {{{"name", "probe"}, {"components", {{{"type", "AdsProbe"}}}}}}}});
  }
  // Writes the scenario to a file and plays it through the same command function as the program.
  // The result is 0 when all checks hold, 1 when a check fails and 2 when the scenario is
  // malformed.
  int run(const Json& scenario) {
    const auto path = game.dir() / "scenarios" / "s.json";
    std::filesystem::create_directories(path.parent_path());
    Json s = scenario;
    // Relative to the scenarios folder the file is written to, ".." is the scratch game itself.
    s["game"] = "..";
    // The unnamed stream is destroyed at the end of this statement, so the file is complete and
    // closed before the runner reads it.
    std::ofstream(path) << s.dump(1);
    // Both streams are emptied so that a test calling run several times sees only the latest
    // output.
    out.str("");
    err.str("");
    RunnerOptions options;
    options.default_game = game.dir();
    return run_scenarios_command({path}, false, options, types, out, err);
  }
  // Builds a "call" step aimed at the probe; operations without parameters get an empty list.
  static Json call(const std::string& op, Json args = Json::array()) {
    return {{"call", {{"target", "probe"}, {"component", "AdsProbe"}, {"op", op}, {"args", std::move(args)}}}};
  }
  static Json expect(Json e) { return {{"expect", std::move(e)}}; }

  TypeRegistry types;
  testing::TestGame game;
  std::ostringstream out, err;
};

TEST_F(RunnerAdsTest, AdStepsReachListenersAtTheNextFrameAndTheAdsCheckReadsTheCalls) {
  const Json steps = {
      {{"load", "main"}},
      {{"frames", 1}},
      expect({{"ads", {{"configured", {"app-id"}}, {"prepared", {"R"}}, {"shown", Json::array()}, {"added", 1},
                       {"removed", 0}, {"listeners", 1}}}}),
      // Each check starts the records afresh, so this one sees nothing.
      expect({{"ads", {{"configured", Json::array()}, {"prepared", Json::array()}, {"added", 0}, {"listeners", 1}}}}),
      {{"ad", {{"load", "R"}}}},
      expect({{"log_absent", {"info: loaded R ready"}}}),
      {{"frames", 1}},
      expect({{"log", {"info: loaded R ready"}}}),
      // A show before the loaded report arrives: the report finds it gone.
      {{"ad", {{"load", "R"}}}},
      call("Show", {"R"}),
      {{"ad", {{"close", "R"}, {"rewarded", false}}}},
      {{"ad", {{"error", "R"}, {"reason", "no fill"}}}},
      {{"frames", 1}},
      expect({{"log", {"info: loaded R gone", "info: closed R skipped", "info: error R no fill"}}}),
      call("Show", {"Q"}),
      call("Detach"),
      call("Detach"),
      {{"ad", {{"close", "R"}, {"rewarded", true}}}},
      {{"frames", 1}},
      expect({{"log_absent", {"info: closed R rewarded"}},
              {"ads", {{"shown", {"R", "Q"}}, {"removed", 2}, {"added", 0}, {"listeners", 0}}}}),
      call("Attach"),
      {{"ad", {{"close", "R"}, {"rewarded", true}}}},
      {{"frames", 1}},
      expect({{"log", {"info: closed R rewarded"}}, {"ads", {{"added", 1}, {"listeners", 1}}}}),
  };
  // An ad step queues its report until the next frame, so the load, close and error given before
  // one frame arrive together and in order. Log checks leave the ad records alone: "shown" holds R
  // and Q from both shows since the last ads check. The second Detach raises "removed" to 2 though
  // one listener was attached, and "listeners" is a current count that stays 1 or 0 across checks.
  EXPECT_EQ(run({{"steps", steps}}), 0) << out.str() << err.str();
}

TEST_F(RunnerAdsTest, TheDeviceDecidesWhichIntentsStart) {
  // The two links differ in what they need: this one names a package, while the next has none and
  // depends on its address scheme alone.
  const Json rate_bazaar = call("Rate", {"ACTION_EDIT", "bazaar://details?id=com.vesktar.Zolmandrive", "com.farsitel.bazaar"});
  const Json rate_myket = call("Rate", {"ACTION_VIEW", "myket://comment?id=com.vesktar.Zolmandrive", ""});
  const Json phone_steps = {
      {{"load", "main"}},
      rate_bazaar,
      rate_myket,
      expect({{"log", {"info: started", "info: not started"}},
              {"intents", {{{"action", "android.intent.action.EDIT"},
                            {"data", "bazaar://details?id=com.vesktar.Zolmandrive"},
                            {"package", "com.farsitel.bazaar"}}}}}),
      expect({{"intents", Json::array()}}),
  };
  // The device knows the bazaar scheme and package but not the myket scheme, so the first link
  // starts and the second does not. Only the started intent is recorded.
  EXPECT_EQ(run({{"device", {{"android", true}, {"installed", {"com.farsitel.bazaar"}}, {"schemes", {"bazaar"}}}},
                 {"steps", phone_steps}}),
            0)
      << out.str() << err.str();

  // The check names no "data" and still passes, so members left out are not compared, while a null
  // "package" asks for an intent without one.
  const Json myket_steps = {
      {{"load", "main"}},
      rate_myket,
      expect({{"intents", {{{"action", "android.intent.action.VIEW"}, {"package", nullptr}}}}}),
  };
  EXPECT_EQ(run({{"device", {{"android", true}, {"schemes", {"myket"}}}}, {"steps", myket_steps}}), 0)
      << out.str() << err.str();

  // Without "android": true there is no bridge, whatever else is listed.
  const Json desktop_steps = {
      {{"load", "main"}},
      rate_bazaar,
      expect({{"log", {"info: not started"}}, {"intents", Json::array()}}),
  };
  EXPECT_EQ(run({{"device", {{"installed", {"com.farsitel.bazaar"}}}}, {"steps", desktop_steps}}), 0)
      << out.str() << err.str();
  // The same steps with no "device" member at all: the default is also a device without the
  // bridge.
  EXPECT_EQ(run({{"steps", desktop_steps}}), 0) << out.str() << err.str();
}

// A refused address leaves a warning in the log and no entry in "opened", so the list holds one
// address after two calls.
TEST_F(RunnerAdsTest, OpenedAddressesAreRecordedUntilChecked) {
  const Json steps = {
      {{"load", "main"}},
      call("Open", {"https://myket.ir/developer/dev-1"}),
      call("Open", {"file:///etc/passwd"}),
      expect({{"opened", {"https://myket.ir/developer/dev-1"}},
              {"log", {"warning: browser: refused to open \"file:///etc/passwd\": only http and https addresses are "
                       "opened"}}}),
      expect({{"opened", Json::array()}}),
  };
  EXPECT_EQ(run({{"steps", steps}}), 0) << out.str() << err.str();
}

TEST_F(RunnerAdsTest, FailedChecksShowWhatHappened) {
  const Json steps = {
      {{"load", "main"}},
      {{"frames", 1}},
      call("Open", {"https://a.example"}),
      expect({{"ads", {{"configured", Json::array()}, {"listeners", 2}}},
              {"opened", {"https://b.example"}},
              {"intents", {{{"action", "x"}}}}}),
  };
  // One step with several wrong expectations reports each of them instead of stopping at the
  // first. Steps count from 1, so load, frames, call and expect make this step 4.
  EXPECT_EQ(run({{"name", "ads failures"}, {"steps", steps}}), 1) << err.str();
  const std::string o = out.str();
  // These are whole output lines with their indent and line end, so a change in the report's
  // layout fails here too.
  for (const char* line : {"    step 4: ads.configured: wanted [], found [\"app-id\"]\n",
                           "    step 4: ads.listeners: wanted 2, found 1\n",
                           "    step 4: opened: wanted [\"https://b.example\"], found [\"https://a.example\"]\n",
                           "    step 4: intents: wanted [{\"action\":\"x\"}], found []\n"})
    EXPECT_NE(o.find(line), std::string::npos) << line << "\nin:\n" << o;
}

TEST_F(RunnerAdsTest, MalformedStepsChecksAndDevicesStopTheScenario) {
  // Pairs a faulty scenario with a part of the message it must produce.
  struct Case {
    Json scenario;
    const char* expected;
  };
  // Loads the scene first, so the step under test is the second one and is reached with a scene in
  // place.
  const auto with_step = [](Json step) { return Json{{"steps", {{{"load", "main"}}, std::move(step)}}}; };
  const std::vector<Case> cases = {
      {with_step({{"ad", {{"load", "R"}, {"close", "R"}}}}), "ad: needs exactly one of"},
      {with_step({{"ad", Json::object()}}), "ad: needs exactly one of"},
      {with_step({{"ad", {{"close", "R"}}}}), "ad: \"close\" needs \"rewarded\": true or false"},
      {with_step({{"ad", {{"error", "R"}}}}), "ad: \"error\" needs a \"reason\""},
      {with_step({{"ad", {{"load", "R"}, {"rewarded", true}}}}), "\"rewarded\" belongs to \"close\""},
      {with_step({{"ad", {{"load", 3}}}}), "ad.load: expected a text"},
      {with_step({{"ad", {{"show", "R"}}}}), "ad: unknown member \"show\""},
      {with_step({{"expect", {{"ads", {{"loaded", 1}}}}}}), "expect.ads: unknown member \"loaded\""},
      {with_step({{"expect", {{"ads", {{"added", "one"}}}}}}), "expect.ads.added: expected a whole number"},
      {with_step({{"expect", {{"ads", {{"shown", "R"}}}}}}), "expect.ads.shown: expected a list of texts"},
      {with_step({{"expect", {{"opened", "https://a.example"}}}}), "expect.opened: expected a list of texts"},
      {with_step({{"expect", {{"intents", {{{"flags", 1}}}}}}}), "expect.intents[0]: unknown member \"flags\""},
      {with_step({{"expect", {{"intents", {{{"action", 1}}}}}}}), "expect.intents[0].action: expected a text"},
      {{{"device", {{"android", "yes"}}}, {"steps", Json::array()}}, "device.android: expected true or false"},
      {{{"device", {{"apps", Json::array()}}}, {"steps", Json::array()}}, "device: unknown member \"apps\""},
      {{{"device", {{"installed", "com.farsitel.bazaar"}}}, {"steps", Json::array()}},
       "device.installed: expected a list of texts"},
  };
  // The device cases have no steps, so their error can only come from reading the device. Code 2
  // keeps a malformed scenario apart from a failed check, which gives 1.
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.scenario), 2) << c.scenario.dump();
    // The message is looked for in out, not err. Since run empties it for each case, an earlier
    // case's message cannot satisfy a later one.
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.scenario.dump() << ": " << out.str();
  }
}

}  // namespace
}  // namespace zd
