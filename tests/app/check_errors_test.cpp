// `check` reports every error of a file in one run, each with its file,
// object, field and line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/check_lines.hpp"
#include "app/cli.hpp"
#include "app/components.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

using testing::TestGame;

// What one run of the command gave back: its exit code and everything it printed, which the tests
// search for whole messages.
struct Checked {
  int code;
  std::string out;
};

// Registers the real component types first, so the component and field names in a test game are
// judged against the program's own descriptions.
Checked check(const TestGame& game) {
  TypeRegistry types;
  register_all_components(types);
  std::ostringstream out;
  const int code = check_game_command(game.dir(), types, out, false);
  return {code, out.str()};
}

// The line of the first line of `file` that holds `text`.
int line_holding(const std::filesystem::path& file, const std::string& text) {
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(text) != std::string::npos) return n;
  // Lines count from 1, so a marker that is absent yields a number no reported line should carry,
  // and the expectation built from it fails.
  return 0;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count as well: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A small working game: a menu and a level with a car spawner.
void small_game(TestGame& game, Json level) {
  // The level comes from the caller, so a test can damage it before it is written.
  game.add_scene("menu", {{"objects", {{{"name", "title"}, {"rect", Json::object()}, {"text", "Play"}}}}});
  game.add_scene("level", std::move(level));
}

// The order of the objects is part of the contract, because a test edits them by index: 1 is the
// spawner, 2 the wall and 3 the score. The spawner's point refers to the object whose id is
// "spawn".
Json good_level() {
  return {{"objects",
           {{{"id", "spawn"}, {"name", "spawn"}, {"position", {0, 0, 0}}},
            {{"id", "spawner"},
             {"name", "spawner"},
             {"components", {{{"type", "createCar"}, {"fields", {{"point", {{"ref", "spawn"}}}}}}}}},
            {{"id", "wall"}, {"name", "wall"}, {"collider", {{"shape", "box"}}}},
            {{"id", "score"}, {"name", "score"}, {"components", {{{"type", "GameController"}}}}}}}};
}

TEST(CheckErrors, AGoodGameChecksClean) {
  TestGame game;
  small_game(game, good_level());
  const auto r = check(game);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("ok: 2 scenes"), std::string::npos) << r.out;
}

TEST(CheckErrors, FiveMistakesOfFiveKindsInOneSceneAreAllReported) {
  TestGame game;
  Json level = good_level();
  Json& objects = level["objects"];
  // The first three edits alter objects that exist and the other two append new ones, so the
  // indexes stay valid throughout. All of them must come before small_game writes the level.
  objects[1]["components"][0]["fields"]["point"] = {{"ref", "nowhere"}};             // dangling reference
  objects[2]["collider"]["shape"] = "cone";                                          // unknown collider shape
  objects[3]["components"][0]["fields"]["AllScore"] = "lots";                        // wrong field type
  objects.push_back({{"name", "sign"}, {"colour", {1, 0, 0, 1}}});                   // unknown member
  objects.push_back({{"name", "ghost"}, {"components", {{{"type", "NoSuchThing"}}}}});  // unknown component type
  small_game(game, level);
  const auto r = check(game);
  EXPECT_EQ(r.code, 2);

  const auto file = game.dir() / "scenes" / "level.json";
  struct Expected {
    std::string kind, text, marker;
  };
  // Each marker is text from the line where the faulty value starts, so the expected line number
  // follows the file's layout and is not typed in. The dangling reference is marked by its field
  // name, because its value is an object that starts on that line. A marker must not occur earlier
  // in the file, as line_holding takes the first match.
  const std::vector<Expected> expected = {
      {"dangling reference", "object \"spawner\": field createCar.point: no object with id \"nowhere\"", "\"point\""},
      {"unknown shape", "object \"wall\": collider.shape: unknown shape \"cone\"", "cone"},
      {"wrong field type", "object \"score\": field GameController.AllScore: expected an integer", "lots"},
      {"unknown member", "object \"sign\": unknown member \"colour\"", "colour"},
      {"unknown type", "object \"ghost\": unknown component type \"NoSuchThing\"", "NoSuchThing"},
  };
  for (const Expected& e : expected) {
    const std::string line = "error: " + file.string() + ":" + std::to_string(line_holding(file, e.marker)) + ": " + e.text;
    EXPECT_NE(r.out.find(line), std::string::npos) << e.kind << ": no line\n  " << line << "\nin\n" << r.out;
  }
  // The loop alone would let additional errors pass; this count does not. The summary line says
  // "error(s)", which does not contain the counted text.
  EXPECT_EQ(count(r.out, "error: "), 5u) << r.out;
  EXPECT_NE(r.out.find("5 error(s)"), std::string::npos) << r.out;
}

TEST(CheckErrors, APrefabErrorIsReportedOnceForEveryScene) {
  TestGame game;
  game.add_prefab("pickup", {{"name", "pickup"}, {"collider", {{"shape", "pyramid"}}}});
  // Both scenes hold this object, so the faulty prefab is reached by two routes.
  const Json coin = {{"name", "coin"}, {"components", {{{"type", "coin"}, {"fields", {{"coinnot", {{"prefab", "pickup"}}}}}}}}};
  game.add_scene("one", {{"objects", {coin}}});
  game.add_scene("two", {{"objects", {coin, {{"name", "odd"}, {"bogus", 1}}}}});
  const auto r = check(game);
  EXPECT_EQ(r.code, 2);
  const auto prefab = game.dir() / "prefabs" / "pickup.json";
  const std::string said = "error: " + prefab.string() + ":" + std::to_string(line_holding(prefab, "pyramid")) +
                           ": object \"pickup\": collider.shape: unknown shape \"pyramid\"";
  EXPECT_EQ(count(r.out, said), 1u) << r.out;
  // The count above shows that the full line appears once; this one shows that the same fault is
  // not also reported in another form, for instance under a scene's file.
  EXPECT_EQ(count(r.out, "unknown shape"), 1u) << r.out;
  // The second scene's own error is still reported.
  EXPECT_NE(r.out.find("two.json:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unknown member \"bogus\""), std::string::npos) << r.out;
  // One error for the shared prefab and one for the odd object in the second scene.
  EXPECT_EQ(count(r.out, "error: "), 2u) << r.out;
}

// Plants five mistakes below the top level of the objects: the light of an inline prefab, two
// click actions, a layer and a rect. Action numbers in the messages start at 0, so onClick[1] is
// the second action.
TEST(CheckErrors, ErrorsInsideTemplatesAndBindingsAreFoundToo) {
  TestGame game;
  game.add_scene("menu",
                 {{"prefabs", {{"spark", {{"name", "spark"}, {"light", {{"type", "laser"}}}}}}},
                  {"objects",
                   {{{"name", "go"},
                     {"button", {{"onClick", {{{"activate", "missing"}}, {{"load", 3}}}}}}},
                    {{"name", "pane"}, {"layer", 99}, {"rect", {{"size", "big"}}}}}}});
  const auto r = check(game);
  for (const std::string text : {"prefab \"spark\": object \"spark\": light.type: unknown light type \"laser\"",
                                 "field button.onClick[0]: no object with id \"missing\"",
                                 "field button.onClick[1]: expected {\"load\": SCENE}",
                                 "object \"pane\".layer: layers run from 0 to 31",
                                 "object \"pane\": rect.size: expected"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\nin\n" << r.out;
  // Five texts and five errors: nothing is reported twice and no mistake brings a second message
  // with it.
  EXPECT_EQ(count(r.out, "error: "), 5u) << r.out;
}

TEST(CheckLines, EveryValueHasTheLineItStartsOn) {
  const std::string text = "{\n  \"objects\": [\n    {\"name\": \"a\",\n     \"a/b~c\": 1},\n    [2,\n 3]\n  ],\n"
                           "  \"\\u00e9\\n\": \"x\"\n}\n";
  const auto lines = json_value_lines(text);
  struct Case {
    std::string pointer;
    int line;
  };
  // The keys are JSON Pointers, in which "~" is written "~0" and "/" is written "~1", so the
  // member "a/b~c" becomes "a~1b~0c". The last key holds decoded characters although the file
  // spells them as escapes.
  for (const Case& c : std::vector<Case>{{"", 1},
                                         {"/objects", 2},
                                         {"/objects/0", 3},
                                         {"/objects/0/name", 3},
                                         {"/objects/0/a~1b~0c", 4},
                                         {"/objects/1", 5},
                                         {"/objects/1/1", 6},
                                         {"/\u00e9\n", 8}}) {
    // Stops the test here, since at() would throw for a key that is not there.
    ASSERT_TRUE(lines.count(c.pointer)) << c.pointer;
    EXPECT_EQ(lines.at(c.pointer), c.line) << c.pointer;
  }
  // A member that is not there takes the line of what holds it.
  EXPECT_EQ(line_of(lines, "/objects/1/7/x"), 5);
  EXPECT_EQ(line_of(lines, "/nothing"), 1);
}

}  // namespace
}  // namespace zd
