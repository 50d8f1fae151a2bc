// A person's way through the menus with real X pointer events: the player
// lists where its buttons are, xdotool moves the pointer there and clicks.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

}  // namespace
}  // namespace zd
