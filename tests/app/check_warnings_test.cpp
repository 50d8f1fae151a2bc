#include "app/check_warnings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cli.hpp"
#include "app/components.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

using testing::TestGame;

Json trigger(const std::string& id, float z, Json components, float depth = 2) {
  return {{"id", id},
          {"name", id},
          {"position", {0, 1, z}},
          {"collider", {{"shape", "box"}, {"size", {8, 2, depth}}, {"trigger", true}}},
          {"components", components}};
}
Json start(const std::string& first) {
  return {{{"type", "checpointstart"}, {"fields", {{"checpointA", {{"ref", first}}}}}}};
}
Json checkpoint(const std::string& self, const std::string& next) {
  return {{{"type", "checpoint"}, {"fields", {{"a", {{"ref", self}}}, {"b", {{"ref", next}}}}}}};
}
Json finish() { return {{{"type", "finishing"}}}; }
Json spawner() {
  return {{"id", "spawner"},
          {"name", "spawner"},
          {"components", {{{"type", "createCar"}, {"fields", {{"point", {{"ref", "spawn"}}}}}}}}};
}
Json spawn_point() { return {{"id", "spawn"}, {"name", "spawn"}}; }

// A course that plays right: start, a checkpoint, a finish, a spawn point,
// and a coin inside a slow-time zone (which is normal).
Json good_course() {
  return {{"objects",
           {spawn_point(), spawner(), trigger("start", 0, start("cp-1")), trigger("cp-1", 30, checkpoint("cp-1", "fin")),
            trigger("fin", 60, finish()), trigger("slow", 45, {{{"type", "checpointlevelsall"}}}, 10),
            trigger("coin-1", 45, {{{"type", "coin"}}}, 1)}}};
}

struct Checked {
  int code;
  std::string out;
};

Checked check(TestGame& game, bool strict = false) {
  TypeRegistry types;
  register_all_components(types);
  std::ostringstream out;
  const int code = check_game_command(game.dir(), types, out, strict);
  return {code, out.str()};
}

TEST(CheckWarnings, AGoodCourseWarnsNothing) {
  TestGame game;
  game.add_scene("course", good_course());
  const auto r = check(game, true);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

TEST(CheckWarnings, EachMistakeIsNamed) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* warning;
  } cases[] = {
      {"a checkpoint overlapping the start zone",
       [](Json& s) { s["objects"][3]["position"] = {0, 1, 1.5}; },
       "the volumes of \"start\" and \"cp-1\" overlap"},
      {"a checkpoint no chain reaches",
       [](Json& s) { s["objects"].push_back(trigger("cp-lost", 90, checkpoint("cp-lost", "fin"))); },
       "checkpoint \"cp-lost\" is reached from no start zone"},
      {"a chain that stops before the finish",
       [](Json& s) { s["objects"][3]["components"] = checkpoint("cp-1", "spawn"); },
       "the checkpoints from the start zone \"start\" never reach a finish (the chain stops at \"spawn\")"},
      {"a driving level without a spawn point",
       [](Json& s) { s["objects"].erase(1); },
       "a driving level (it has a start zone) with no car spawner that names its spawn point"},
      {"a timer label that disagrees with its time",
       [](Json& s) {
         s["objects"].push_back({{"id", "clock"}, {"name", "clock"}, {"active", false}, {"text", "90"},
                                 {"components", {{{"type", "timergame"}, {"fields", {{"timeLeft", 45}, {"startText", {{"ref", "clock"}}}}}}}}});
       },
       "the label of timergame on \"clock\" reads \"90\" but the component writes \"45\" on its first frame"},
      {"a button that does nothing",
       [](Json& s) { s["objects"].push_back({{"id", "dead-button"}, {"name", "dead-button"}, {"button", Json::object()}}); },
       "button \"dead-button\" has no onClick binding and no component listens to it"},
  };
  for (const auto& c : cases) {
    TestGame game;
    Json scene = good_course();
    c.spoil(scene);
    game.add_scene("course", scene);
    const auto plain = check(game);
    EXPECT_EQ(plain.code, 0) << c.what << ": warnings alone pass\n" << plain.out;
    EXPECT_NE(plain.out.find(c.warning), std::string::npos) << c.what << ":\n" << plain.out;
    EXPECT_EQ(check(game, true).code, 1) << c.what << ": --strict fails on a warning";
  }
}

TEST(CheckWarnings, ASceneFileOutsideTheBuildIsNamed) {
  TestGame game;
  game.add_scene("course", good_course());
  std::ofstream(game.dir() / "scenes" / "forgotten.json") << R"({"objects": []})";
  const auto r = check(game);
  EXPECT_NE(r.out.find("forgotten.json: this scene file is not in build.json's scenes"), std::string::npos) << r.out;
}

TEST(CheckWarnings, ABrokenPrefabIsReportedOnceForAllTheScenesThatUseIt) {
  TestGame game;
  game.add_prefab("bad-car", {{"name", "bad-car"}, {"components", {{{"type", "NoSuchType"}}}}});
  const Json user = {{"objects",
                      {{{"id", "spawner"},
                        {"name", "spawner"},
                        {"components", {{{"type", "createCar"}, {"fields", {{"Cars", {{{"prefab", "bad-car"}}}}}}}}}}}}};
  game.add_scene("one", user);
  game.add_scene("two", user);
  const auto r = check(game);
  EXPECT_EQ(r.code, 2);
  size_t lines = 0;
  for (size_t at = r.out.find("NoSuchType"); at != std::string::npos; at = r.out.find("NoSuchType", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << r.out;
}

TEST(CheckWarnings, BoxesOverlapOnlyWhenTheyShareMoreThanASkin) {
  const OrientedBox a{{0, 0, 0}, {Vec3::right(), Vec3::up(), Vec3::forward()}, {1, 1, 1}};
  const Quat turned = Quat::euler(0, 45, 0);
  struct Case {
    Vec3 at;
    Quat rotation;
    bool overlap;
  } cases[] = {
      {{1.5f, 0, 0}, Quat{}, true},
      {{2.0f, 0, 0}, Quat{}, false},   // faces touching
      {{2.3f, 0, 0}, turned, true},    // a corner turned into it
      {{2.5f, 0, 0}, turned, false},
      {{1.8f, 1.8f, 0}, Quat{}, true},
  };
  for (const auto& c : cases) {
    const OrientedBox b{c.at, {c.rotation * Vec3::right(), c.rotation * Vec3::up(), c.rotation * Vec3::forward()}, {1, 1, 1}};
    EXPECT_EQ(boxes_overlap(a, b), c.overlap) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
}  // namespace zd
