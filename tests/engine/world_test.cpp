// Lifecycle, timing, removal and loading rules of the engine, observed through
// a probe component that writes every routine it receives to the log.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

using testing::TestGame;

// Each lifecycle call leaves a log line with the label and frame number, so tests can check both
// order and timing. Frame and physics calls are only counted, which keeps the log short enough to
// compare as a whole.
class Probe : public Component {
 public:
  std::string label = "p";
  int32_t number = 0;
  SceneObject other;
  Template copy;
  bool sequence_on_start = false;

  // Fields named here can be set from scene data. Tick and Add are public operations that a button
  // may be bound to; Secret is internal, so a binding to it is refused while a timed call by name
  // still reaches it.
  static void describe(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.field("number", &Probe::number);
    t.field("other", &Probe::other);
    t.field("copy", &Probe::copy);
    t.field("sequence_on_start", &Probe::sequence_on_start);
    t.op("Tick", &Probe::Tick);
    t.op("Add", &Probe::Add);
    t.internal_op("Secret", &Probe::Secret);
  }

  void on_create() override { note("create"); }
  void on_start() override {
    // The note comes before the sequence starts, so "start" precedes "seq begin" in the log.
    note("start");
    if (sequence_on_start) start_sequence(waits());
  }
  void on_frame() override { ++frames; }
  void on_physics_step() override { ++steps; }
  void on_trigger_enter(SceneObject o) override { note("enter " + o.name()); }
  void on_destroy() override { note("destroy"); }

  void Tick() { note("tick"); }
  void Add(int32_t n) { number += n; }
  void Secret() { note("secret"); }

  // A coroutine with a note after each wait, so the log shows in which frame it resumed. The
  // missing last note is how tests tell that it was ended or held back.
  Sequence waits() {
    note("seq begin");
    co_await wait_seconds(1);
    note("seq after 1s");
    co_await next_frame();
    note("seq next frame");
  }

  int frames = 0;
  int steps = 0;

 private:
  // For label a in frame 1 this gives "a start @1", which the log shows as "info: a start @1".
  void note(const std::string& what) {
    services().log().info(label + " " + what + " @" + std::to_string(services().time().frame_count()));
  }
};

// Members of extra are merged over the name. The tests find such objects in ids under their name,
// so two with the same name in one scene clash unless extra gives them separate ids.
Json obj(const std::string& name, Json extra = Json::object()) {
  Json o = {{"name", name}};
  o.update(extra);
  return o;
}

// The label is written last, so it replaces any label in fields.
Json probe(const std::string& label, Json fields = Json::object()) {
  fields["label"] = label;
  return {{"type", "Probe"}, {"fields", fields}};
}

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { types.add<Probe>("Probe"); }

  // Builds a new engine around the scene and loads it without running a frame, so on return
  // objects are created but not started. A second call would replace the engine and leave earlier
  // references to it dangling.
  Engine& start(const Json& scene) {
    game.add_scene("main", scene);
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    auto err = engine->load_scene_now("main");
    // The message is read only when the check fails, that is, when there is an error to read.
    EXPECT_FALSE(err) << err->message;
    return *engine;
  }
  std::vector<std::string> lines() const { return engine->log().lines(); }
  // Matches whole lines, including level and frame number, so a call in the wrong frame counts as
  // not logged.
  bool logged(const std::string& line) const {
    const auto& l = engine->log().lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  // The pointer is good only while the component lives; tests that remove the object must not use
  // it afterwards.
  Probe* probe_on(const std::string& id) {
    return engine->scene_context()->ids.at(id).get_component<Probe>();
  }

  TypeRegistry types;
  TestGame game;
  std::unique_ptr<Engine> engine;
};

TEST_F(WorldTest, CreationAtLoadInFileOrderStartAtNextFrame) {
  Engine& e = start({{"objects",
                      {obj("a", {{"components", {probe("a")}}, {"children", {obj("b", {{"components", {probe("b")}}})}}}),
                       obj("c", {{"components", {probe("c")}}})}}});
  // The order is depth first: the parent, then its child, then the next sibling. The frame is 0
  // because none has run yet.
  EXPECT_EQ(lines(), (std::vector<std::string>{"info: a create @0", "info: b create @0", "info: c create @0"}));
  e.run_frame();
  EXPECT_TRUE(logged("info: a start @1"));
  EXPECT_TRUE(logged("info: c start @1"));
  // Defaults: one physics step per frame, and the start frame runs both routines.
  e.run_frame();
  EXPECT_EQ(probe_on("a")->frames, 2);
  EXPECT_EQ(probe_on("a")->steps, 2);
}

TEST_F(WorldTest, PhysicsStepsFollowGameTime) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}})}}});
  // A frame of 0.02 s at half speed adds 0.01 s of game time, so ten frames make 0.1 s and five
  // physics steps of 0.02 s. The frame routine still runs ten times.
  e.services().time().set_time_scale(0.5f);
  for (int i = 0; i < 10; ++i) e.run_frame();
  EXPECT_EQ(probe_on("a")->steps, 5);
  EXPECT_EQ(probe_on("a")->frames, 10);
  // At scale 0 game time stays at 0.1 and no physics step falls due.
  e.services().time().set_time_scale(0);
  for (int i = 0; i < 10; ++i) e.run_frame();
  EXPECT_EQ(probe_on("a")->steps, 5);
  EXPECT_NEAR(e.game_time(), 0.1, 1e-9);
}

TEST_F(WorldTest, RepeatingCallsRunOnGameTimeAndStopAtTimeScaleZero) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}})}}});
  e.run_frame();  // frame 1, game time 0.02
  probe_on("a")->invoke_repeating("Tick", 0.1, 0.1);
  for (int i = 0; i < 5; ++i) e.run_frame();
  // Frame 5 is at 0.10, still short of the 0.12 at which the first call is due.
  EXPECT_FALSE(logged("info: a tick @5"));
  e.run_frame();  // frame 6: 0.12 has reached 0.02 + 0.1
  EXPECT_TRUE(logged("info: a tick @6"));
  e.services().time().set_time_scale(0);
  for (int i = 0; i < 20; ++i) e.run_frame();
  // The second call is due at 0.22, which would have been frame 11 had time kept running.
  EXPECT_FALSE(logged("info: a tick @11"));
  e.services().time().set_time_scale(1);
  for (int i = 0; i < 5; ++i) e.run_frame();
  EXPECT_TRUE(logged("info: a tick @31"));  // 5 more frames of game time
}

TEST_F(WorldTest, DelayedCallByNameReachesInternalOperationsAndUnknownNamesWarn) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}})}}});
  e.run_frame();
  // Asked for at 0.02, so it is due at 0.06, which is frame 3 and not yet frame 2.
  probe_on("a")->invoke("Secret", 0.04);
  // An unknown name does not fail the call; it only leaves a warning in the log.
  probe_on("a")->invoke("Missing", 0.0);
  e.run_frame();
  EXPECT_FALSE(logged("info: a secret @2"));
  e.run_frame();
  EXPECT_TRUE(logged("info: a secret @3"));
  EXPECT_TRUE(logged("warning: timed call of unknown operation Missing on Probe"));
}

TEST_F(WorldTest, SequenceWaitsAndEndsOnDeactivation) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a", {{"sequence_on_start", true}})}}}),
                                  obj("b", {{"components", {probe("b", {{"sequence_on_start", true}})}}})}}});
  e.run_frame();
  EXPECT_TRUE(logged("info: a seq begin @1"));
  for (int i = 0; i < 49; ++i) e.run_frame();  // frame 50: one second after frame 1
  EXPECT_FALSE(logged("info: a seq after 1s @50"));
  // The wait began in frame 1 at 0.02 and so ends at 1.02, which is frame 51.
  e.run_frame();
  EXPECT_TRUE(logged("info: a seq after 1s @51"));
  // At this point b is waiting for its next frame, so the deactivation has to end a sequence that
  // is halfway through.
  e.scene_context()->ids.at("b").set_active(false);
  e.run_frame();
  EXPECT_TRUE(logged("info: a seq next frame @52"));
  EXPECT_FALSE(logged("info: b seq next frame @52"));
  // Activating the object again must not bring the ended sequence back, so the whole log is
  // searched and not just one frame.
  e.scene_context()->ids.at("b").set_active(true);
  for (int i = 0; i < 5; ++i) e.run_frame();
  for (const auto& l : lines()) EXPECT_EQ(l.find("b seq next"), std::string::npos) << l;
}

TEST_F(WorldTest, SequencesDoNotRunWhileTimeStands) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a", {{"sequence_on_start", true}})}}})}}});
  // After frame 51 the one-second wait is over and the sequence is waiting for the next frame.
  for (int i = 0; i < 51; ++i) e.run_frame();
  EXPECT_TRUE(logged("info: a seq after 1s @51"));
  e.services().time().set_time_scale(0);
  for (int i = 0; i < 3; ++i) e.run_frame();
  for (const auto& l : lines()) EXPECT_EQ(l.find("next frame"), std::string::npos) << l;
  e.services().time().set_time_scale(1);
  // Frames 52 to 54 passed with time standing still, so the wait ends in frame 55, the first one
  // in which time moves again.
  e.run_frame();
  EXPECT_TRUE(logged("info: a seq next frame @55"));
}

TEST_F(WorldTest, InactiveObjectIsCreatedWhenActivatedAndStartsNextFrame) {
  // b is not switched off itself; its inactive parent alone holds back its creation.
  Engine& e = start({{"objects", {obj("a", {{"active", false}, {"children", {obj("b", {{"components", {probe("b")}}})}}})}}});
  e.run_frame();
  EXPECT_TRUE(lines().empty());
  // Creation happens inside this call, so it is logged under frame 1, while start waits for frame
  // 2.
  e.scene_context()->ids.at("a").set_active(true);
  EXPECT_TRUE(logged("info: b create @1"));
  EXPECT_FALSE(logged("info: b start @1"));
  e.run_frame();
  EXPECT_TRUE(logged("info: b start @2"));
}

TEST_F(WorldTest, RemovalTakesEffectAtEndOfFrameAndHandlesGoStale) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}, {"children", {obj("kid")}}})}}});
  const SceneObject a = e.scene_context()->ids.at("a");
  const SceneObject kid = e.scene_context()->ids.at("kid");
  e.run_frame();
  a.remove();
  EXPECT_TRUE(a.valid());  // the rest of the handler still sees it
  // Carries out the pending removal. The child goes with its parent, and the destroy routine runs
  // here, still under frame 1.
  e.end_step();
  EXPECT_FALSE(a.valid());
  EXPECT_FALSE(kid.valid());
  EXPECT_TRUE(logged("info: a destroy @1"));
  // A stale handle answers with empty values: no name and a null part.
  EXPECT_EQ(a.name(), "");
  EXPECT_EQ(a.part<Button>(), nullptr);
  a.set_active(true);  // no effect, no crash
  // A new object may reuse the slot; the old handle still reads as missing.
  e.run_frame();
  EXPECT_FALSE(a.valid());
}

TEST_F(WorldTest, DelayedRemovalCountsGameTime) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}})}}});
  const SceneObject a = e.scene_context()->ids.at("a");
  e.run_frame();
  // Asked for at 0.02, so due at 0.12. Frame 5 at 0.10 still has the object, and frame 6 ends with
  // it gone.
  a.remove_after(0.1);
  for (int i = 0; i < 4; ++i) e.run_frame();
  EXPECT_TRUE(a.valid());
  e.run_frame();
  EXPECT_FALSE(a.valid());
}

TEST_F(WorldTest, TemplateCopiesCreateAtOnceStartNextFrameAndKeepInnerReferences) {
  // The probe's reference names the prefab's own child, which gives the inner reference that has
  // to be carried over to the copy.
  game.add_prefab("car", obj("car", {{"tag", "Player"},
                                     {"components", {probe("car", {{"other", {{"ref", "wheel"}}}})}},
                                     {"children", {obj("wheel")}}}));
  Engine& e = start({{"objects", {obj("spawner", {{"components", {probe("s", {{"copy", {{"prefab", "car"}}}})}}})}}});
  e.run_frame();
  Probe* s = probe_on("spawner");
  // Creation runs within this call, hence the log line for frame 1; start follows in frame 2.
  const SceneObject copy = e.services().scenes().instantiate(s->copy, {1, 2, 3}, Quat::euler(0, 90, 0));
  ASSERT_TRUE(copy.valid());
  EXPECT_TRUE(logged("info: car create @1"));
  EXPECT_EQ(copy.tag(), "Player");
  EXPECT_NEAR(copy.position().x, 1, 1e-5);
  Probe* p = copy.get_component<Probe>();
  ASSERT_EQ(copy.children().size(), 1u);
  // The reference must point to the copy's own wheel and not to anything in the template.
  EXPECT_EQ(p->other, copy.children()[0]);
  // The wheel is at the copy's origin and turned with it.
  EXPECT_NEAR(p->other.position().z, 3, 1e-5);
  e.run_frame();
  EXPECT_TRUE(logged("info: car start @2"));
  EXPECT_EQ(e.services().scenes().find_with_tag("Player"), copy);
}

TEST_F(WorldTest, TemplateCopiedWhereItStandsKeepsItsOwnPose) {
  // Here the template is an object of the scene, named by ref, rather than a prefab.
  Engine& e = start({{"objects", {obj("spawner", {{"components", {probe("s", {{"copy", {{"ref", "notice"}}}})}}}),
                                  obj("notice", {{"position", {4, 5, 6}}, {"rotation", {0, 0, 30}}, {"active", false}})}}});
  // Without a given pose the copy takes the template's own position and rotation.
  const SceneObject copy = e.services().scenes().instantiate(probe_on("spawner")->copy);
  ASSERT_TRUE(copy.valid());
  EXPECT_NEAR(copy.position().y, 5, 1e-5);
  EXPECT_NEAR(copy.rotation().to_euler().z, 30, 1e-3);
  EXPECT_FALSE(copy.active_self());  // copies keep the template's own flag
}

TEST_F(WorldTest, EveryAncestorsScaleStretchesAChildsOffset) {
  Engine& e = start({{"objects", {obj("g", {{"scale", {2, 2, 2}},
                                            {"children", {obj("p", {{"position", {1, 0, 0}}, {"scale", {3, 1, 1}},
                                                                    {"children", {obj("c", {{"position", {1, 0, 0}}})}}})}}})}}});
  const SceneObject c = e.scene_context()->ids.at("c");
  // p stands at 1 x 2 = 2; c's offset of 1 is stretched by 3 x 2 = 6.
  EXPECT_NEAR(c.position().x, 8, 1e-5);
  // Setting a world position works back through the same scales: (14 - 2) / 6 = 2.
  c.set_position({14, 0, 0});
  EXPECT_NEAR(c.local_position().x, 2, 1e-5);
}

TEST_F(WorldTest, FailedLoadNamesFileObjectAndFieldAndKeepsTheRunningScene) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}})}}});
  e.run_frame();
  // Text in an integer field makes the load fail inside a named object and field, so the message
  // has all three parts to report.
  game.add_scene("bad", {{"objects", {obj("x", {{"id", "x1"}, {"components", {probe("x", {{"number", "seven"}})}}})}}});
  // Uses the same types and game data as the first engine, so any leak between the two through
  // shared data would show below.
  Engine other(types, game.data(), testing::test_parts());
  auto err = other.load_scene_now("bad");
  ASSERT_TRUE(err);
  EXPECT_TRUE(err->bad_data);
  EXPECT_NE(err->message.find("bad.json"), std::string::npos) << err->message;
  EXPECT_NE(err->message.find("object \"x1\""), std::string::npos) << err->message;
  EXPECT_NE(err->message.find("Probe.number"), std::string::npos) << err->message;
  // The first engine never saw the second one's scene or log.
  EXPECT_EQ(e.scene_name(), "main");
  EXPECT_TRUE(e.scene_context()->ids.at("a").valid());

  // And in the same engine the running scene stays as it was.
  EXPECT_TRUE(e.load_scene_now("bad"));
  EXPECT_EQ(e.scene_name(), "main");
  EXPECT_TRUE(e.scene_context()->ids.at("a").valid());
  // No destroy line means that the running scene was not torn down before the new one proved good.
  EXPECT_FALSE(logged("info: a destroy @1"));
}

// The expected text is only a part of the message, so the wording around it may change without
// breaking the test.
struct BadScene {
  const char* what;
  Json scene;
  const char* expected;
};

TEST_F(WorldTest, MalformedScenesAreRefusedWithAClearReason) {
  // Each scene has one fault. Secret exists but is internal, so binding a button to it is refused,
  // and 3,000,000,000 is above the largest 32-bit signed value of 2,147,483,647.
  const std::vector<BadScene> cases = {
      {"unknown type", {{"objects", {obj("a", {{"components", {{{"type", "Nope"}}}}})}}}, "unknown component type \"Nope\""},
      {"unknown field", {{"objects", {obj("a", {{"components", {probe("a", {{"speed", 1}})}}})}}}, "Probe.speed"},
      {"dangling ref", {{"objects", {obj("a", {{"components", {probe("a", {{"other", {{"ref", "ghost"}}}})}}})}}}, "no object with id \"ghost\""},
      {"duplicate id", {{"objects", {obj("a"), obj("a")}}}, "duplicate id \"a\""},
      {"unknown member", {{"objects", {obj("a", {{"colour", 1}})}}}, "unknown member \"colour\""},
      {"missing prefab", {{"objects", {obj("a", {{"components", {probe("a", {{"copy", {{"prefab", "nope"}}}})}}})}}}, "no prefab named \"nope\""},
      {"missing material", {{"objects", {obj("a", {{"renderer", {{"materials", {"paint"}}}}})}}}, "no material named \"paint\""},
      {"binding to unknown op", {{"objects", {obj("a", {{"components", {probe("a")}}, {"button", {{"onClick", {{{"target", "a"}, {"component", "Probe"}, {"op", "Secret"}}}}}}})}}}, "no public operation \"Secret\""},
      {"integer out of range", {{"objects", {obj("a", {{"components", {probe("a", {{"number", 3000000000.0}})}}})}}}, "32-bit"},
  };
  for (const auto& c : cases) {
    game.add_scene("case", c.scene);
    Engine e(types, game.data(), testing::test_parts());
    auto err = e.load_scene_now("case");
    // Must stop on failure, because the next lines read the error.
    ASSERT_TRUE(err) << c.what;
    EXPECT_NE(err->message.find(c.expected), std::string::npos) << c.what << ": " << err->message;
    // The message has to stay on one line.
    EXPECT_EQ(err->message.find('\n'), std::string::npos) << c.what;
  }
}

TEST_F(WorldTest, ButtonBindingsRunBeforeCodeHandlers) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}}),
                                  obj("panel", {{"active", false}}),
                                  obj("btn", {{"button", {{"onClick", {{{"target", "a"}, {"component", "Probe"}, {"op", "Add"}, {"args", {5}}},
                                                                       {{"activate", "panel"}}}}}}})}}});
  const SceneObject btn = e.scene_context()->ids.at("btn");
  // Starts at -1 to tell the outcomes apart: -1 means that the handler never ran, 0 that it ran
  // before the binding, and 5 that the binding's Add(5) came first.
  int seen = -1;
  btn.part<Button>()->onClick.add({nullptr, "t"}, [&] { seen = probe_on("a")->number; });
  btn.part<Button>()->invoke_click();
  EXPECT_EQ(seen, 5);
  EXPECT_TRUE(e.scene_context()->ids.at("panel").active_self());
}

TEST_F(WorldTest, HandlersOfARemovedComponentAreSkipped) {
  Engine& e = start({{"objects", {obj("a", {{"components", {probe("a")}}}), obj("btn", {{"button", Json::object()}})}}});
  e.run_frame();
  Probe* a = probe_on("a");
  const SceneObject btn = e.scene_context()->ids.at("btn");
  int calls = 0;
  // The lambda holds a plain pointer to the component, so calling it after removal would read
  // freed memory. The alive token passed as the last argument lets the button skip the handler
  // once the component is gone.
  btn.part<Button>()->onClick.add(a->handler("count"), [&calls, a] { calls += a->number + 1; }, a->alive());
  btn.part<Button>()->invoke_click();
  EXPECT_EQ(calls, 1);
  // A weak pointer, so the test does not itself keep the token alive and hide the removal.
  const std::weak_ptr<void> token = a->alive();
  e.scene_context()->ids.at("a").remove();
  // The removal is completed at the end of this frame; until then the component is still there.
  e.run_frame();
  EXPECT_TRUE(token.expired());
  btn.part<Button>()->invoke_click();
  EXPECT_EQ(calls, 1);
}

TEST_F(WorldTest, SceneSearchesSeeOnlyActiveObjectsInSceneOrder) {
  Engine& e = start({{"objects", {obj("x", {{"id", "x1"}, {"tag", "T"}, {"active", false}}),
                                  obj("x", {{"id", "x2"}, {"tag", "T"}}),
                                  obj("x", {{"id", "x3"}, {"tag", "T"}})}}});
  auto& scenes = e.services().scenes();
  // x1 comes first but is inactive, so it is passed over; x2 is chosen before x3 because it stands
  // earlier in the scene.
  EXPECT_EQ(scenes.find_with_tag("T"), e.scene_context()->ids.at("x2"));
  EXPECT_EQ(scenes.find_named("x"), e.scene_context()->ids.at("x2"));
  EXPECT_EQ(scenes.find_all_with_tag("T").size(), 2u);
}

}  // namespace
}  // namespace zd
