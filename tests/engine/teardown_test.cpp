// Tearing a scene down runs every destroy routine while the world is busy
// with its objects: a routine that tries to add objects then is refused with
// a line in the log, and nothing it did reaches freed memory.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/world.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// What each destroy routine got back, kept outside the engine so that the
// engine's own teardown can be observed too.
std::vector<bool>* g_results = nullptr;

// Tries to add an object from its destroy routine by one of two routes and records whether the
// handle it got back is valid. One component can then stand for both ways into the world.
class Spawner : public Component {
 public:
  Template copy;
  bool direct = false;
  static void describe(TypeBuilder<Spawner>& t) {
    t.field("copy", &Spawner::copy);
    t.field("direct", &Spawner::direct);
  }
  void on_destroy() override {
    // The direct route asks the world itself and bypasses the scene service, so a refusal made
    // only in instantiate would not be enough.
    SceneObject made = direct ? object().world()->create_object("made")
                              : services().scenes().instantiate(copy);
    if (g_results) g_results->push_back(made.valid());
  }
};

// Builds a scene of n objects with ids s0 to s(n-1), all sharing one name, so a test can pick one
// out by id.
Json spawners(int n, bool direct) {
  Json objects = Json::array();
  for (int i = 0; i < n; ++i)
    objects.push_back({{"id", "s" + std::to_string(i)},
                       {"name", "spawner"},
                       {"components", {{{"type", "Spawner"}, {"fields", {{"copy", {{"prefab", "crate"}}}, {"direct", direct}}}}}}});
  return {{"objects", objects}};
}

class TeardownTest : public ::testing::Test {
 protected:
  TeardownTest() {
    types.add<Spawner>("Spawner");
    // This Spawner sets no fields, so a crate holds an empty template and takes the instantiate
    // route when it is destroyed in turn.
    game.add_prefab("crate", {{"name", "crate"}, {"components", {{{"type", "Spawner"}}}}});
    game.add_scene("other", {{"objects", {{{"name", "calm"}}}}});
    g_results = &results;
  }
  // The pointer is cleared because results dies with the fixture, and a Spawner destroyed later
  // would otherwise write into it.
  ~TeardownTest() override { g_results = nullptr; }

  std::unique_ptr<Engine> start(const Json& scene) {
    game.add_scene("busy", scene);
    auto e = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    auto err = e->load_scene_now("busy");
    EXPECT_FALSE(err) << err->message;
    // One frame runs before the engine is handed back, so teardown meets a scene that is already
    // in use.
    e->run_frame();
    return e;
  }
  // Counts error lines containing part; an empty part matches every error line. The const_cast is
  // there because log() is called on a const engine.
  size_t errors(const Engine& e, const std::string& part) const {
    size_t n = 0;
    for (const auto& l : const_cast<Engine&>(e).log().lines())
      if (l.rfind("error: ", 0) == 0 && l.find(part) != std::string::npos) ++n;
    return n;
  }

  TypeRegistry types;
  testing::TestGame game;
  std::vector<bool> results;
};

TEST_F(TeardownTest, SceneChangeRefusesCopiesFromDestroyRoutines) {
  for (const bool direct : {false, true}) {
    results.clear();
    auto e = start(spawners(40, direct));
    ASSERT_FALSE(e->load_scene_now("other"));
    EXPECT_EQ(results, std::vector<bool>(40, false)) << "direct " << direct;
    // The closing quote belongs to the search text, so s7 cannot match a longer id that starts the
    // same way.
    EXPECT_EQ(errors(*e, "Spawner on \"s7\""), 1u) << "direct " << direct;
    EXPECT_EQ(errors(*e, "while the scene is torn down"), 40u) << "direct " << direct;
    // Only calm is left: the 40 spawners are gone and none of their 40 attempts added an object.
    EXPECT_EQ(e->world().object_count(), 1u);
    e->run_frame();
    EXPECT_TRUE(e->services().scenes().find_named("calm"));
    EXPECT_FALSE(e->services().scenes().find_named("crate"));
  }
}

TEST_F(TeardownTest, EngineTeardownRefusesCopiesToo) {
  auto e = start(spawners(40, false));
  // The log goes away with the engine, so only the results vector can still be checked afterwards.
  e.reset();
  EXPECT_EQ(results, std::vector<bool>(40, false));
}

TEST_F(TeardownTest, RemovalsStillAllowCopiesFromDestroyRoutines) {
  auto e = start(spawners(3, false));
  for (const char* id : {"s0", "s1", "s2"}) e->scene_context()->ids.at(id).remove();
  e->end_step();
  EXPECT_EQ(results, std::vector<bool>(3, true));
  // The three spawners are gone and each left one crate, so the three untagged objects are the
  // copies.
  EXPECT_EQ(e->services().scenes().find_all_with_tag("Untagged").size(), 3u);
  EXPECT_EQ(errors(*e, ""), 0u);
}

}  // namespace
}  // namespace zd
