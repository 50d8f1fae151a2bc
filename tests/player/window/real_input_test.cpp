// A person's way through the menus with real X pointer events: the player
// lists where its buttons are, xdotool moves the pointer there and clicks.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "player/png_writer.hpp"
#include "player/window/child_process.hpp"
#include "support/scratch.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::kPlayerPatience;
using testing::run_program;
using testing::wait_for_button;

// Window places are the window's own, and the window may sit anywhere on
// the virtual screen, so the pointer moves relative to it.
bool click_at(const std::string& window, int x, int y) {
  if (!run_program({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)})) return false;
  std::this_thread::sleep_for(100ms);
  return static_cast<bool>(run_program({"xdotool", "click", "1"}));
}

TEST(RealInput, ClickingPlayInTheMainMenuOpensTheGarage) {
  ASSERT_TRUE(run_program({"xdotool", "version"})) << "xdotool is missing (scripts/setup installs it)";
  const testing::Scratch scratch;
  const fs::path& dir = scratch.path();
  const fs::path list = dir / "buttons.txt";
  ChildProcess player({"play", "--store", (dir / "store.db").string(), "--size", "1280x720", "--buttons-file",
                       list.string()});
  ASSERT_TRUE(player.started());
  const std::string window = testing::find_player_window(player, kPlayerPatience);
  ASSERT_FALSE(window.empty()) << "the player's window never appeared";
  const auto play = wait_for_button(player, list, "play-button", kPlayerPatience);
  ASSERT_TRUE(play.found()) << "the main menu's Play button never became clickable";
  // A click beside the button does nothing: the game stays in the menu.
  ASSERT_TRUE(click_at(window, play.x + 300, play.y));
  EXPECT_FALSE(wait_for_button(player, list, "welcome-close", 1.5).found());
  ASSERT_TRUE(click_at(window, play.x, play.y));
  // The garage greets a new player with its welcome panel.
  EXPECT_TRUE(wait_for_button(player, list, "welcome-close", kPlayerPatience).found()) << "the click on Play did not reach the garage";
  EXPECT_EQ(player.end_with(SIGTERM), 0);
}

// F12's picture of the window as it is now, the player's shot-NNN.png
// number `number` in `folder` (its first is 1), waited for up to
// `seconds`; an empty picture when none came.
Picture take_shot(ChildProcess& player, const fs::path& folder, int number, double seconds) {
  char name[32];
  std::snprintf(name, sizeof name, "shot-%03d.png", number);
  const fs::path file = folder / name;
  if (!run_program({"xdotool", "key", "F12"})) return {};
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until && player.running()) {
    // Written in one go by the player; a half-written file fails to read.
    std::this_thread::sleep_for(200ms);
    try {
      if (fs::exists(file)) return read_png(file);
    } catch (const PngError&) {
    }
  }
  return {};
}

// Below the middle of the picture: the chase camera has the player's red
// car there; the intro flight looks at the course from high up, grass.
bool car_in_view(const Picture& p) {
  const auto c = p.at(p.width / 2, p.height * 72 / 100);
  return c[0] > c[1] + 50 && c[0] > c[2] + 50;
}

TEST(RealInput, EnterSkipsALevelsIntroFlight) {
  ASSERT_TRUE(run_program({"xdotool", "version"})) << "xdotool is missing (scripts/setup installs it)";
  const testing::Scratch scratch;
  const fs::path& dir = scratch.path();
  const fs::path list = dir / "buttons.txt", shots = dir / "shots";
  fs::create_directories(shots);
  ChildProcess player({"play", "--store", (dir / "store.db").string(), "--scene", "level1", "--size", "1280x720",
                       "--buttons-file", list.string(), "--shots", shots.string()});
  ASSERT_TRUE(player.started());
  const std::string window = testing::find_player_window(player, kPlayerPatience);
  ASSERT_FALSE(window.empty()) << "the player's window never appeared";
  ASSERT_TRUE(wait_for_button(player, list, "pause-button", kPlayerPatience).found()) << "level 1 never showed";
  // Keys go to the window under the pointer when no window manager hands
  // out the focus.
  ASSERT_TRUE(run_program({"xdotool", "mousemove", "--window", window, "640", "360"}));
  ASSERT_TRUE(run_program({"xdotool", "windowfocus", "--sync", window}));
  const Picture flight = take_shot(player, shots, 1, kPlayerPatience);
  ASSERT_GT(flight.width, 0) << "F12 wrote no picture";
  ASSERT_FALSE(car_in_view(flight)) << "the level did not start with its intro flight";
  ASSERT_TRUE(run_program({"xdotool", "key", "Return"}));
  // The flight lasts 30 s of game time, which never runs faster than the
  // wall clock: seeing the car sooner means the skip worked.
  bool skipped = false;
  const auto until = std::chrono::steady_clock::now() + 20s;
  for (int n = 2; !skipped && std::chrono::steady_clock::now() < until; ++n) {
    const Picture p = take_shot(player, shots, n, 10);
    ASSERT_GT(p.width, 0) << "F12 wrote no picture";
    skipped = car_in_view(p);
  }
  EXPECT_TRUE(skipped) << "Enter did not end the intro flight";
  EXPECT_EQ(player.end_with(SIGTERM), 0);
}

}  // namespace
}  // namespace zd
