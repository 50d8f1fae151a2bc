// The frame loop calls runs of same-type components directly; the order of
// routines, and what a routine changes for the components after it in the
// same frame, must stay exactly as one-by-one calls give them.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

using testing::TestGame;

// Writes "<label> frame" and "<label> step"; on its first frame it may
// switch another component off or another object's activity off.
class Walker : public Component {
 public:
  std::string label;
  SceneObject silence;     // its Walker or Runner is disabled
  SceneObject deactivate;  // the object is switched off
  static void describe(TypeBuilder<Walker>& t) {
    t.field("label", &Walker::label);
    t.field("silence", &Walker::silence);
    t.field("deactivate", &Walker::deactivate);
  }
  void on_frame() override {
    services().log().info(label + " frame");
    if (done_) return;
    done_ = true;
    if (silence)
      for (Component* c : silence.components()) c->enabled = false;
    if (deactivate) deactivate.set_active(false);
  }
  void on_physics_step() override { services().log().info(label + " step"); }

 private:
  bool done_ = false;
};

// A second type, so runs of Walkers are broken up.
class Runner : public Component {
 public:
  std::string label;
  static void describe(TypeBuilder<Runner>& t) { t.field("label", &Runner::label); }
  void on_frame() override { services().log().info(label + " frame"); }
};

Json walker(const std::string& id, Json fields = Json::object()) {
  fields["label"] = id;
  return {{"name", id}, {"components", {{{"type", "Walker"}, {"fields", fields}}}}};
}
Json runner(const std::string& id) {
  return {{"name", id}, {"components", {{{"type", "Runner"}, {"fields", {{"label", id}}}}}}};
}
Json ref(const std::string& id) { return {{"ref", id}}; }

class FrameRunsTest : public ::testing::Test {
 protected:
  FrameRunsTest() {
    types.add<Walker>("Walker");
    types.add<Runner>("Runner");
  }
  void start(const Json& objects) {
    game.add_scene("main", {{"objects", objects}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    auto err = engine->load_scene_now("main");
    ASSERT_FALSE(err) << err->message;
    engine->run_frame();  // starts every component
  }
  // The lines of the next frame whose text ends in `what`.
  std::vector<std::string> next_frame(const std::string& what) {
    const size_t before = engine->log().lines().size();
    engine->run_frame();
    std::vector<std::string> out;
    const auto& all = engine->log().lines();
    for (size_t i = before; i < all.size(); ++i)
      if (all[i].size() > what.size() && all[i].ends_with(what)) {
        const std::string& l = all[i];
        const size_t from = l.find(": ") + 2;
        out.push_back(l.substr(from, l.find(' ', from) - from));
      }
    return out;
  }

  TypeRegistry types;
  TestGame game;
  std::unique_ptr<Engine> engine;
};

TEST_F(FrameRunsTest, RoutinesRunInSceneOrderAcrossTypes) {
  start({walker("w1"), walker("w2"), runner("r1"), walker("w3"), runner("r2"), runner("r3"), walker("w4")});
  using L = std::vector<std::string>;
  EXPECT_EQ(next_frame(" frame"), (L{"w1", "w2", "r1", "w3", "r2", "r3", "w4"}));
  EXPECT_EQ(next_frame(" step"), (L{"w1", "w2", "w3", "w4"}));
}

TEST_F(FrameRunsTest, AChangeByARoutineHoldsForTheComponentsAfterItInTheSameFrame) {
  // w1 silences w2 (same run) and switches off r1's object (the next run);
  // w3 switches off w4, later in its own run.
  start({walker("w1", {{"silence", ref("w2")}, {"deactivate", ref("r1")}}), walker("w2"), runner("r1"),
         walker("w3", {{"deactivate", ref("w4")}}), walker("w4"), walker("w5")});
  using L = std::vector<std::string>;
  // The components' first frames ran at start; these are done now.
  EXPECT_EQ(next_frame(" frame"), (L{"w1", "w3", "w5"}));
}

TEST_F(FrameRunsTest, ChangesOnTheStartFrameApplyToLaterComponentsAtOnce) {
  game.add_scene("main", {{"objects",
                           {walker("w1", {{"silence", ref("w2")}, {"deactivate", ref("r1")}}), walker("w2"),
                            runner("r1"), walker("w3")}}});
  engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine->load_scene_now("main"));
  using L = std::vector<std::string>;
  EXPECT_EQ(next_frame(" frame"), (L{"w1", "w3"}));
}

}  // namespace
}  // namespace zd
