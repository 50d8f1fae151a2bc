// The simulated advertising SDK: the order and timing of its events, which
// listeners receive them, its three modes, and the hand-over from its own
// thread to the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "engine/ads_sdk.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Drives the simulated SDK in its three modes and compares the events that listeners receive with
// exact lists of lines. Events are queued first and reach handlers only in `deliver_queued`, so
// tests produce, deliver and then compare. Scripted mode takes its events from the test, automatic
// mode makes them as `advance` moves time on, and unavailable mode stays silent. The last tests
// run a whole engine, where the frame itself delivers and a component logs what arrives. This id
// is the placement the SDK treats as an interstitial even when nobody prepared it.
constexpr const char* kInterstitial = "22222222-2222-2222-2222-222222222222";

// Writes every event of a listener to a shared list, prefixed by a label.
struct Tap {
  AdListenerRef listener;
  // Not owned: the list must outlive every delivery to this listener.
  std::vector<std::string>* out = nullptr;
  std::string label;

  Tap(AdListenerRef l, std::vector<std::string>& o, std::string lab)
      : listener(std::move(l)), out(&o), label(std::move(lab)) {
    // The handlers capture this and are never detached here, so a Tap must stay at the address
    // where it was built and must not be destroyed before the last delivery.
    listener->error.add({this, "error"}, [this](const AdError& e) { note("error " + e.placement_id + " " + e.reason); });
    listener->rewarded_loaded.add({this, "rl"}, [this](const std::string& id) { note("rewarded loaded " + id); });
    listener->rewarded_closed.add({this, "rc"}, [this](const AdReward& r) {
      note("closed " + r.placement_id + (r.rewarded ? " rewarded" : " not rewarded"));
    });
    listener->interstitial_loaded.add({this, "il"}, [this](const std::string& id) { note("interstitial loaded " + id); });
  }
  void note(const std::string& s) const { out->push_back(label + ": " + s); }
};

using Lines = std::vector<std::string>;

AdsSdk scripted() { return AdsSdk({AdsMode::Scripted, {}}, kInterstitial); }

TEST(AdsSdk, ScriptedEventsWaitForTheDeliveryAndKeepTheirOrder) {
  AdsSdk sdk = scripted();
  Lines got;
  Tap tap(sdk.create_listener(), got, "a");
  sdk.add_listener(tap.listener);

  sdk.script_load("R");
  sdk.script_error("R", "no fill");
  sdk.script_close("R", true);
  sdk.script_load(kInterstitial);
  // R closes twice with different outcomes, which shows that events for one placement are not
  // merged.
  sdk.script_close("R", false);
  EXPECT_TRUE(got.empty());
  sdk.deliver_queued();
  EXPECT_EQ(got, (Lines{"a: rewarded loaded R", "a: error R no fill", "a: closed R rewarded",
                        std::string("a: interstitial loaded ") + kInterstitial, "a: closed R not rewarded"}));
  got.clear();
  sdk.deliver_queued();
  EXPECT_TRUE(got.empty()) << "each event is delivered once";
}

TEST(AdsSdk, LoadedEventHasTheKindLastPrepared) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, AdKind>> prepares;
    std::string placement;
    std::string expected;
  };
  // The latest prepare call decides the kind. With no such call, the id given to the constructor
  // loads as an interstitial and any other id as rewarded.
  const std::vector<Case> cases = {
      {"never prepared", {}, "R", "rewarded loaded R"},
      {"the deployment's interstitial, never prepared", {}, kInterstitial, std::string("interstitial loaded ") + kInterstitial},
      {"prepared as interstitial", {{"X", AdKind::Interstitial}}, "X", "interstitial loaded X"},
      {"interstitial placement prepared as rewarded", {{kInterstitial, AdKind::Rewarded}}, kInterstitial,
       std::string("rewarded loaded ") + kInterstitial},
      {"prepared twice, last wins", {{"X", AdKind::Rewarded}, {"X", AdKind::Interstitial}}, "X", "interstitial loaded X"},
      {"another placement prepared", {{"Y", AdKind::Interstitial}}, "X", "rewarded loaded X"},
  };
  for (const auto& c : cases) {
    // A fresh SDK for each case, because prepared kinds would carry over.
    AdsSdk sdk = scripted();
    Lines got;
    Tap tap(sdk.create_listener(), got, "a");
    sdk.add_listener(tap.listener);
    for (const auto& [p, kind] : c.prepares)
      kind == AdKind::Rewarded ? sdk.prepare_rewarded(p) : sdk.prepare_interstitial(p);
    sdk.script_load(c.placement);
    sdk.deliver_queued();
    EXPECT_EQ(got, Lines{"a: " + c.expected}) << c.what;
  }
}

TEST(AdsSdk, EachEventReachesTheListenersAddedWhenItsDeliveryBegins) {
  AdsSdk sdk = scripted();
  Lines got;
  Tap a(sdk.create_listener(), got, "a");
  Tap b(sdk.create_listener(), got, "b");
  Tap c(sdk.create_listener(), got, "c");
  sdk.add_listener(a.listener);
  sdk.add_listener(c.listener);
  // The first event makes a's handler add b and remove c.
  bool once = false;
  a.listener->rewarded_loaded.add({&once, "swap"}, [&](const std::string&) {
    // Lets the swap happen for R only; S then runs with the changed set of listeners.
    if (std::exchange(once, true)) return;
    sdk.add_listener(b.listener);
    sdk.remove_listener(c.listener);
  });
  // Both events are queued before the delivery, so the swap takes place between two events of one
  // deliver_queued call.
  sdk.script_load("R");
  sdk.script_load("S");
  sdk.deliver_queued();
  // c still receives R although it is removed while R is being handled, and b has to wait for S.
  // The set of listeners is fixed for each event, not for the whole queue.
  EXPECT_EQ(got, (Lines{"a: rewarded loaded R", "c: rewarded loaded R", "a: rewarded loaded S", "b: rewarded loaded S"}));
  EXPECT_EQ(sdk.listener_count(), 2u);
}

TEST(AdsSdk, ARemovedListenerComesBackUnchangedAtTheEnd) {
  AdsSdk sdk = scripted();
  Lines got;
  Tap a(sdk.create_listener(), got, "a");
  Tap b(sdk.create_listener(), got, "b");
  sdk.add_listener(a.listener);
  sdk.add_listener(b.listener);
  // Removing the listener takes it off the SDK but leaves its handlers attached, which the later
  // part relies on.
  sdk.remove_listener(a.listener);
  sdk.script_close("R", true);
  sdk.deliver_queued();
  EXPECT_EQ(got, Lines{"b: closed R rewarded"});

  got.clear();
  sdk.add_listener(a.listener);
  sdk.add_listener(a.listener);  // already added: still one delivery
  sdk.script_error("R", "x");
  sdk.deliver_queued();
  // b now comes first, since adding a again puts it at the end rather than in its old place.
  EXPECT_EQ(got, (Lines{"b: error R x", "a: error R x"})) << "all four handlers kept, re-added last";
  EXPECT_EQ(sdk.listener_count(), 2u);
}

TEST(AdsSdk, DetachedHandlersAndDeadOwnersReceiveNothing) {
  AdsSdk sdk = scripted();
  AdListenerRef l = sdk.create_listener();
  sdk.add_listener(l);
  int kept = 0, detached = 0, dead = 0;
  l->rewarded_loaded.add({&kept, "k"}, [&](const std::string&) { ++kept; });
  l->rewarded_loaded.add({&detached, "d"}, [&](const std::string&) { ++detached; });
  // The optional third argument to add ties a handler to an owner; once the owner has expired, the
  // handler is skipped.
  auto owner = std::make_shared<int>(0);
  l->rewarded_loaded.add({&dead, "x"}, [&](const std::string&) { ++dead; }, owner);
  // Handlers are found by their key, the pair of address and name, as the functions themselves
  // can't be compared.
  EXPECT_TRUE(l->rewarded_loaded.remove({&detached, "d"}));
  // The owner goes away without detaching anything, as a destroyed object would.
  owner.reset();
  sdk.script_load("R");
  sdk.deliver_queued();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(detached, 0);
  EXPECT_EQ(dead, 0);
}

TEST(AdsSdk, ScriptedLoadMarksAtOnceAndShowUnloads) {
  AdsSdk sdk = scripted();
  EXPECT_FALSE(sdk.is_loaded("R"));
  sdk.script_load("R");
  // The loaded state changes at once, before any delivery; only the report waits in the queue.
  EXPECT_TRUE(sdk.is_loaded("R"));
  EXPECT_FALSE(sdk.is_loaded("S"));
  sdk.show("R");
  EXPECT_FALSE(sdk.is_loaded("R"));
  // A loaded report that arrives after the show finds the placement gone.
  Lines got;
  AdListenerRef l = sdk.create_listener();
  l->rewarded_loaded.add({&got, "x"}, [&](const std::string& id) { got.push_back(sdk.is_loaded(id) ? "ready" : "gone"); });
  // Added after the load was scripted, yet it still hears of it, because listeners are looked up
  // at delivery.
  sdk.add_listener(l);
  sdk.deliver_queued();
  EXPECT_EQ(got, Lines{"gone"});
}

TEST(AdsSdk, ScriptedModeRecordsEveryCallUntilTaken) {
  AdsSdk sdk = scripted();
  AdListenerRef a = sdk.create_listener(), b = sdk.create_listener();
  sdk.configure("app");
  // Repeated calls are kept one by one, so a test can tell one call from two.
  sdk.configure("app");
  sdk.prepare_rewarded("R");
  sdk.prepare_interstitial("I");
  sdk.show("R");  // not loaded: recorded all the same
  sdk.add_listener(a);
  sdk.add_listener(a);
  sdk.add_listener(b);
  sdk.remove_listener(b);
  sdk.remove_listener(b);
  AdsRecord r = sdk.take_record();
  EXPECT_EQ(r.configured, (std::vector<std::string>{"app", "app"}));
  EXPECT_EQ(r.prepared, (std::vector<std::string>{"R", "I"}));
  EXPECT_EQ(r.shown, std::vector<std::string>{"R"});
  // Counts calls, not listeners: a twice and b once, although the second add of a changed nothing.
  EXPECT_EQ(r.added, 3);
  // The second removal of b counts too, even though b was already gone.
  EXPECT_EQ(r.removed, 2);
  EXPECT_EQ(sdk.listener_count(), 1u);

  // Taking the record empties it, so this one covers only what came after the first take.
  const AdsRecord after = sdk.take_record();
  EXPECT_TRUE(after.configured.empty() && after.prepared.empty() && after.shown.empty());
  EXPECT_EQ(after.added + after.removed, 0);
}

TEST(AdsSdk, AnEmptyListenerHandleIsRefused) {
  AdsSdk sdk = scripted();
  EXPECT_THROW(sdk.add_listener(nullptr), std::invalid_argument);
  EXPECT_THROW(sdk.remove_listener(nullptr), std::invalid_argument);
}

TEST(AdsSdk, UnavailableDoesNothing) {
  AdsSdk sdk({AdsMode::Unavailable, {}}, kInterstitial);
  AdListenerRef l = sdk.create_listener();
  // Game code still gets a real listener to attach handlers to, and needs no special case for this
  // mode.
  ASSERT_TRUE(l);
  int events = 0;
  l->rewarded_loaded.add({&events, "x"}, [&](const std::string&) { ++events; });
  l->error.add({&events, "e"}, [&](const AdError&) { ++events; });
  sdk.configure("app");
  sdk.add_listener(l);
  // An empty handle, which scripted mode refuses with an exception, is ignored here.
  sdk.add_listener(nullptr);
  sdk.prepare_rewarded("R");
  sdk.script_load("R");
  sdk.script_error("R", "x");
  sdk.show("R");
  // Far longer than any load or advertisement would need, so a timer left running would show
  // itself.
  sdk.advance(100);
  sdk.deliver_queued();
  EXPECT_FALSE(sdk.is_loaded("R"));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(sdk.listener_count(), 0u);
  const AdsRecord r = sdk.take_record();
  EXPECT_TRUE(r.configured.empty() && r.prepared.empty() && r.shown.empty());
  EXPECT_EQ(r.added, 0);
}

TEST(AdsSdk, HandlersRunOnTheDeliveringThreadWhateverProducedTheEvents) {
  AdsSdk sdk = scripted();
  AdListenerRef l = sdk.create_listener();
  sdk.add_listener(l);
  std::vector<std::string> order;
  std::vector<std::thread::id> threads;
  l->error.add({&order, "e"}, [&](const AdError& e) {
    order.push_back(e.reason);
    threads.push_back(std::this_thread::get_id());
  });
  // Deliveries at irregular points while the worker is still producing:
  // nothing is lost, nothing repeats, the order holds.
  std::mt19937 rng(7);
  std::vector<std::string> sent;
  for (int i = 0; i < 2000; ++i) {
    sent.push_back(std::to_string(i));
    sdk.script_error("R", sent.back());
    if (rng() % 17 == 0) sdk.deliver_queued();
  }
  // Empties what was queued after the last random delivery.
  sdk.deliver_queued();
  EXPECT_EQ(order, sent);
  const auto me = std::this_thread::get_id();
  // all_of also holds for an empty list; the comparison of order before it is what proves that
  // 2000 handlers ran.
  EXPECT_TRUE(std::all_of(threads.begin(), threads.end(), [&](auto id) { return id == me; }));
}

// Runs the SDK on simulated time. The settings are the load delay of 1 s, the advertisement length
// of 5 s and whether every load ends without an ad; a fourth one leaves the closing to the viewer.
class AutomaticAdsTest : public ::testing::Test {
 protected:
  explicit AutomaticAdsTest(AutomaticAds settings = {1.0, 5.0, false})
      : sdk({AdsMode::Automatic, settings}, kInterstitial), tap(sdk.create_listener(), got, "a") {
    sdk.add_listener(tap.listener);
  }
  // One frame of the given unscaled length, as the engine runs it.
  void frame(double seconds = 0.1) {
    // Time moves before the delivery, so an event that falls due in this frame is also handled in
    // it. The other way round it would arrive a frame late.
    sdk.advance(seconds);
    sdk.deliver_queued();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // Members are built in this order: the tap needs the SDK for its listener and the list for its
  // lines.
  AdsSdk sdk;
  Lines got;
  Tap tap;
};

TEST_F(AutomaticAdsTest, APreparedPlacementLoadsAfterTheDelay) {
  sdk.configure("app");
  sdk.prepare_rewarded("R");
  sdk.prepare_interstitial("I");
  frames(9);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(sdk.is_loaded("R"));
  // Ten doubles of 0.1 add up to slightly less than 1.0, yet the load is expected in this very
  // frame, so the delay has to tolerate rounding.
  frame();  // 1.0 s
  EXPECT_EQ(got, (Lines{"a: rewarded loaded R", "a: interstitial loaded I"}));
  EXPECT_TRUE(sdk.is_loaded("R"));
  EXPECT_TRUE(sdk.is_loaded("I"));
}

TEST_F(AutomaticAdsTest, PreparingBeforeConfiguringFails) {
  sdk.prepare_rewarded("R");
  frame();
  EXPECT_EQ(got, Lines{"a: error R the SDK is not configured"});
  // Twice the load delay: the failed call has not left a load pending.
  frames(20);
  EXPECT_FALSE(sdk.is_loaded("R"));
}

TEST_F(AutomaticAdsTest, AWatchedRewardedAdClosesWithTheRewardAfterItsLength) {
  sdk.configure("app");
  sdk.prepare_rewarded("R");
  frames(10);
  // Drops the loaded line, so that the list holds only what showing causes.
  got.clear();
  sdk.show("R");
  EXPECT_FALSE(sdk.is_loaded("R"));
  EXPECT_EQ(sdk.showing(), std::optional<std::string>("R"));
  // 4.9 s of the 5 s, one frame short of the end.
  frames(49);
  EXPECT_TRUE(got.empty());
  frame();  // 5.0 s
  EXPECT_EQ(got, Lines{"a: closed R rewarded"});
  EXPECT_FALSE(sdk.showing());
}

TEST_F(AutomaticAdsTest, ASkippedRewardedAdClosesAtOnceWithoutTheReward) {
  sdk.configure("app");
  sdk.prepare_rewarded("R");
  frames(10);
  got.clear();
  sdk.show("R");
  // 2 s into the advertisement, well before the reward is due.
  frames(20);
  sdk.skip();
  frame();
  EXPECT_EQ(got, Lines{"a: closed R not rewarded"});
  // 10 s more, past the time at which the full advertisement would have ended.
  frames(100);
  EXPECT_EQ(got, Lines{"a: closed R not rewarded"}) << "the skipped ad never reports a reward later";
}

TEST_F(AutomaticAdsTest, ShowingWhatIsNotLoadedReportsAnError) {
  sdk.configure("app");
  sdk.show("R");
  frame();
  EXPECT_EQ(got, Lines{"a: error R no advertisement is loaded"});
  EXPECT_FALSE(sdk.showing());
}

TEST_F(AutomaticAdsTest, AnInterstitialShowsWithoutAnyEvent) {
  sdk.configure("app");
  sdk.prepare_interstitial("I");
  frames(10);
  got.clear();
  sdk.show("I");
  // Twice the length of an advertisement, and still no closing event: an interstitial reports
  // loading and errors only.
  frames(100);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(sdk.is_loaded("I"));
}

class ViewerClosesAdsTest : public AutomaticAdsTest {
 protected:
  // The last setting hands the closing to the viewer. The body then configures, loads and shows,
  // so each test starts with the advertisement on screen and no time watched.
  ViewerClosesAdsTest() : AutomaticAdsTest({1.0, 5.0, false, true}) {
    sdk.configure("app");
    sdk.prepare_rewarded("R");
    frames(10);
    got.clear();
    sdk.show("R");
  }
};

TEST_F(ViewerClosesAdsTest, TheAdStaysOnScreenUntilThePersonClosesIt) {
  // 8 s, well past the length of 5 s, and it neither closes nor reports.
  frames(80);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(sdk.showing(), std::optional<std::string>("R"));
  sdk.close_shown();
  frame();
  EXPECT_EQ(got, Lines{"a: closed R rewarded"});
  EXPECT_FALSE(sdk.showing());
}

TEST_F(ViewerClosesAdsTest, ClosingBeforeTheEndGivesNoReward) {
  frames(49);  // 4.9 s of 5
  sdk.close_shown();
  frame();
  // Runs past the full length, to show that the early close is the only report.
  frames(100);
  EXPECT_EQ(got, Lines{"a: closed R not rewarded"});
}

TEST_F(ViewerClosesAdsTest, ClosingAtTheEndGivesTheReward) {
  // Exactly 5 s: the end itself already counts as watched.
  frames(50);
  sdk.close_shown();
  frame();
  EXPECT_EQ(got, Lines{"a: closed R rewarded"});
  sdk.close_shown();  // nothing on screen any more
  frame();
  EXPECT_EQ(got, Lines{"a: closed R rewarded"});
}

class NoFillAdsTest : public AutomaticAdsTest {
 protected:
  // With the third setting on, each load ends in an error once the delay has passed.
  NoFillAdsTest() : AutomaticAdsTest({1.0, 5.0, true}) {}
};

TEST_F(NoFillAdsTest, PreparingReportsNoFillAfterTheDelay) {
  sdk.configure("app");
  sdk.prepare_rewarded("R");
  frames(9);
  EXPECT_TRUE(got.empty());
  frame();
  EXPECT_EQ(got, Lines{"a: error R no fill"});
  EXPECT_FALSE(sdk.is_loaded("R"));
}

// Through an engine: the SDK a component reaches through its services, and
// the frame phase in which events arrive.
class AdProbe : public Component {
 public:
  static void describe(TypeBuilder<AdProbe>&) {}
  void on_start() override {
    // Configuring has to come before preparing, or automatic mode answers with an error. The
    // listener can come last because events wait for a later delivery.
    Ads& ads = services().ads();
    ads.configure("app");
    ads.prepare_rewarded("R");
    listener = ads.create_listener();
    // The message says whether the placement is loaded while the handler runs, not when the event
    // was queued. Passing alive() makes the SDK skip this handler once the component is destroyed.
    listener->rewarded_loaded.add(handler("loaded"), [this](const std::string& id) {
      services().log().info("loaded " + id + (services().ads().is_loaded(id) ? " ready" : " gone"));
    }, alive());
    ads.add_listener(listener);
  }
  void on_physics_step() override { services().log().info("step"); }
  void on_frame() override { services().log().info("frame"); }
  AdListenerRef listener;
};

class EngineAdsTest : public ::testing::Test {
 protected:
  EngineAdsTest() { types.add<AdProbe>("AdProbe"); }
  Engine& start(AdsSetup setup) {
    game.add_scene("main", {{"objects", {{{"name", "p"}, {"components", {{{"type", "AdProbe"}}}}}}}});
    GameData data = game.data();
    // The engine gets the interstitial placement from the deployment data, not from the test
    // setup.
    data.deployment = {{"ads", {{"interstitial_placement", kInterstitial}}}};
    PlatformParts parts = testing::test_parts();
    parts.ads = setup;
    engine = std::make_unique<Engine>(types, data, std::move(parts));
    // load_scene_now answers something true on failure, hence the false.
    EXPECT_FALSE(engine->load_scene_now("main"));
    engine->run_frame();  // the probe starts
    return *engine;
  }
  // The log since the last call.
  Lines take() {
    const auto& all = engine->log().lines();
    // seen marks how much of the log was handed out before, so each call returns only newer lines.
    Lines out(all.begin() + static_cast<long>(seen), all.end());
    seen = all.size();
    return out;
  }

  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
  size_t seen = 0;
};

TEST_F(EngineAdsTest, EventsArriveAtTheNextFrameBetweenPhysicsAndFrameRoutines) {
  Engine& e = start({AdsMode::Scripted, {}});
  // Throws away the lines of the starting frame.
  take();
  e.ads().script_load("R");
  e.ads().script_load(kInterstitial);  // no interstitial handler: nothing logged
  EXPECT_TRUE(take().empty());
  e.run_frame();
  EXPECT_EQ(take(), (Lines{"info: step", "info: loaded R ready", "info: frame"}));
  const AdsRecord r = e.ads().take_record();
  EXPECT_EQ(r.configured, std::vector<std::string>{"app"});
  EXPECT_EQ(r.prepared, std::vector<std::string>{"R"});
  EXPECT_EQ(r.added, 1);
}

TEST_F(EngineAdsTest, EventsAreDeliveredWhileTheGameIsPaused) {
  Engine& e = start({AdsMode::Scripted, {}});
  e.services().time().set_time_scale(0);
  take();
  e.ads().script_load("R");
  e.run_frame();
  // At time scale 0 there is no physics step to log, while the delivery and the frame routines
  // still run.
  EXPECT_EQ(take(), (Lines{"info: loaded R ready", "info: frame"}));
}

TEST_F(EngineAdsTest, AutomaticAdsLoadOnUnscaledTime) {
  Engine& e = start({AdsMode::Automatic, {0.5, 5.0, false}});
  e.services().time().set_time_scale(0);
  int frames = 0;
  // The limit of 100 ends the loop if the load never comes.
  for (; frames < 100 && !e.ads().is_loaded("R"); ++frames) e.run_frame();
  // Prepared during the start frame, so 0.5 s = 25 frames of 0.02 s later.
  EXPECT_EQ(frames, 25);
  const Lines log = take();
  EXPECT_NE(std::find(log.begin(), log.end(), "info: loaded R ready"), log.end());
}

TEST_F(EngineAdsTest, ADestroyedComponentIsNoLongerCalled) {
  Engine& e = start({AdsMode::Scripted, {}});
  e.scene_context()->ids.at("p").remove();
  // Finishes the removal outside a frame, before the log is emptied and the event is scripted.
  e.end_step();
  take();
  e.ads().script_load("R");
  e.run_frame();
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(e.ads().listener_count(), 1u) << "the listener stays added, with its handlers skipped";
}

}  // namespace
}  // namespace zd
