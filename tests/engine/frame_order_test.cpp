// The phases of one frame, recorded as they happen, against the order that
// scenarios and the game rely on.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Each callback writes one info line to the log, and the test runs a single frame and compares
// those lines with the expected sequence. The role field tells the objects apart: main starts a
// timed call, a sequence and an ads listener, then removes the victim and asks for the next scene
// from its frame routine. A newcomer in that next scene logs its creation, which marks the point
// where the scene change takes place.
class Phases : public Component {
 public:
  std::string role = "main";
  SceneObject victim;

  static void describe(TypeBuilder<Phases>& t) {
    t.field("role", &Phases::role);
    t.field("victim", &Phases::victim);
    t.internal_op("Timed", &Phases::Timed);
  }

  void on_create() override {
    if (role == "newcomer") note("scene load");
  }
  void on_start() override {
    if (role != "main") return;
    note("start");
    // A delay of zero still does not run the call here: its line is expected after the frame
    // routine, and the sequence with its zero wait comes after that.
    invoke("Timed", 0);
    start_sequence(sequence());
    listener_ = services().ads().create_listener();
    listener_->rewarded_loaded.add(handler("ads"), [this](const std::string&) { note("ads event"); }, alive());
    services().ads().add_listener(listener_);
  }
  void on_physics_step() override {
    if (role == "main") note("physics step");
  }
  void on_trigger_enter(SceneObject) override {
    if (role == "main") note("trigger enter");
  }
  void on_trigger_stay(SceneObject) override {
    if (role == "main") note("trigger stay");
  }
  void on_frame() override {
    if (role != "main") return;
    note("frame routine");
    // Neither this removal nor the load below acts at once. The timed call and the sequence still
    // run first, then the victim goes, then main goes with its scene.
    victim.remove();
    services().scenes().load("next");
  }
  void on_destroy() override {
    // Only main creates a listener, so the role check keeps the victim from passing an unset
    // reference.
    if (role == "main") services().ads().remove_listener(listener_);
    note("removal of " + role);
  }
  void Timed() { note("timed call"); }

 private:
  Sequence sequence() {
    co_await wait_seconds(0);
    note("sequence");
  }
  void note(const std::string& what) { services().log().info(what); }
  AdListenerRef listener_;
};

TEST(FrameOrder, EveryPhaseRunsInTheOrderOfTheFormat) {
  TypeRegistry types;
  types.add<Phases>("Phases");
  testing::TestGame game;
  // Volume and crate both keep the default position, so their boxes overlap from the first step:
  // enter is logged once, stay in both steps.
  const Json box = {{"shape", "box"}, {"size", {2, 2, 2}}};
  Json volume_box = box;
  volume_box["trigger"] = true;
  game.add_scene("first", {{"objects",
                            {{{"name", "volume"},
                              {"collider", volume_box},
                              {"components", {{{"type", "Phases"}, {"fields", {{"victim", {{"ref", "victim"}}}}}}}}},
                             {{"name", "crate"}, {"collider", box}, {"body", {{"kinematic", true}}}},
                             {{"name", "victim"}, {"components", {{{"type", "Phases"}, {"fields", {{"role", "victim"}}}}}}}}}});
  game.add_scene("next", {{"objects", {{{"name", "n"}, {"components", {{{"type", "Phases"}, {"fields", {{"role", "newcomer"}}}}}}}}}});
  // Two physics steps per frame, so each step's events are seen to follow it.
  Engine e(types, game.data(), testing::test_parts(), EngineConfig{0.02, 0.01, 0});
  ASSERT_FALSE(e.load_scene_now("first"));
  // Starts come first in the frame, so the ads listener only exists from then
  // on; an event queued now is still delivered in this frame's ads phase.
  e.ads().script_load("placement");
  e.post_platform_event([&e] { e.log().info("platform event"); });
  e.run_frame();

  std::vector<std::string> seen;
  for (const auto& l : e.log().lines())
    if (l.rfind("info: ", 0) == 0) seen.push_back(l.substr(6));
  const std::vector<std::string> expected = {
      "start",
      "physics step", "trigger enter", "trigger stay",
      "physics step", "trigger stay",
      "ads event",
      "platform event",
      "frame routine",
      "timed call",
      "sequence",
      "removal of victim",
      "removal of main",
      "scene load",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(e.scene_name(), "next");
}

}  // namespace
}  // namespace zd
