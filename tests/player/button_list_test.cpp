// The list of clickable buttons a click script reads: ids, window places
// in the window's own coordinates, and whether a click there would land.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/engine.hpp"
#include "player/button_list.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Builds one small canvas scene, loads it into an engine and compares the text that
// describe_buttons and ButtonListFile make from it. The scene holds a button for each outcome:
// ready, disabled, covered by a later sprite, and switched off. The fixture loads it afresh for
// each test; one test varies only the viewport, the other switches objects between two updates of
// the same file.
Json rect(float w, float h) { return {{"size", {w, h}}, {"pivot", {0.5, 0.5}}}; }

// Positions count from the canvas centre with y upward, while the expected window places count
// from the top left with y downward: "go" at y 100 lands at 360 - 100 = 260. "cover" comes after
// "under" at the same position and is larger, so it hides that button whole.
Json scene() {
  return {{"objects",
           {{{"id", "canvas"},
             {"name", "canvas"},
             {"rect", rect(1280, 720)},
             {"children",
              {{{"id", "go"}, {"name", "go"}, {"rect", rect(200, 60)}, {"position", {0, 100, 0}},
                {"button", Json::object()}},
               {{"id", "locked"}, {"name", "locked"}, {"rect", rect(200, 60)}, {"position", {0, 0, 0}},
                {"button", {{"interactable", false}}}},
               {{"id", "under"}, {"name", "under"}, {"rect", rect(200, 60)}, {"position", {0, -100, 0}},
                {"button", Json::object()}},
               {{"id", "cover"}, {"name", "cover"}, {"rect", rect(300, 100)}, {"position", {0, -100, 0}},
                {"sprite", {{"color", {0, 0, 0, 1}}}}},
               {{"id", "gone"}, {"name", "gone"}, {"active", false}, {"rect", rect(50, 50)},
                {"button", Json::object()}}}}}}}};
}

class ButtonListTest : public ::testing::Test {
 protected:
  ButtonListTest() {
    // The scene goes in before the engine is built from the game's data. load_scene_now returns a
    // failure or nothing, so false means it loaded.
    game.add_scene("main", scene());
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    EXPECT_FALSE(engine->load_scene_now("main"));
  }
  // Members are destroyed in reverse order, so the engine goes before the registry and game it was
  // built from.
  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

TEST_F(ButtonListTest, NamesEachActiveButtonWithItsWindowPlaceAndState) {
  struct Case {
    const char* what;
    Viewport viewport;
    const char* expected;
  } cases[] = {
      {"the design size", {1280, 720, 1}, "go 640 260 ready\nlocked 640 360 disabled\nunder 640 460 covered\n"},
      // Twice as wide: the design screen is centred with bars at the sides.
      {"a wide window", {2560, 720, 1}, "go 1280 260 ready\nlocked 1280 360 disabled\nunder 1280 460 covered\n"},
      // Drawable pixels twice the window's: places stay in window units.
      {"a high-density screen", {2560, 1440, 2}, "go 640 260 ready\nlocked 640 360 disabled\nunder 640 460 covered\n"},
  };
  // In the wide window the scale stays 720 / 720 = 1 and 2560 - 1280 leaves 640 at each side, so x
  // becomes 640 + 640 = 1280.
  for (const auto& c : cases) EXPECT_EQ(describe_buttons(*engine, c.viewport), c.expected) << c.what;
}

TEST_F(ButtonListTest, TheFileFollowsTheButtonsAsTheyChange) {
  // The process id keeps runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("zd-button-list-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "buttons.txt";
  // Opens the file anew on each call, so it sees what the latest update left there.
  auto read = [&] {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  ButtonListFile list(file);
  const Viewport v{1280, 720, 1};
  list.update(*engine, v);
  EXPECT_NE(read().find("go 640 260 ready\n"), std::string::npos);
  // Two effects from two switches: the line for "go" must disappear, and "under" must turn from
  // covered to ready.
  engine->scene_context()->ids.at("go").set_active(false);
  engine->scene_context()->ids.at("cover").set_active(false);
  list.update(*engine, v);
  // Comparing the whole text also shows that no line of the first update is left behind.
  EXPECT_EQ(read(), "locked 640 360 disabled\nunder 640 460 ready\n");
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zd
