// The player writes the store out when its window loses the focus, as a
// phone game does when it goes to the background: a real X focus change,
// made with xdotool, while the game runs on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "player/window/child_process.hpp"
#include "support/scratch.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::first_word;
using testing::kPlayerPatience;
using testing::run_program;
using testing::wait_for_button;

// A reader beside the running game, as the next start of the game would
// read the file: what was flushed is there, what waits in memory is not.
std::optional<long long> stored_int(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::optional<long long> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT int_value FROM settings WHERE key = ?", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int64(q, 0);
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return value;
}

TEST(Focus, LosingTheWindowsFocusWritesTheStoreOut) {
  ASSERT_TRUE(run_program({"xdotool", "version"})) << "xdotool is missing (scripts/setup installs it)";
  const testing::Scratch scratch;
  const fs::path& dir = scratch.path();
  const fs::path store = dir / "store.db";
  const fs::path list = dir / "buttons.txt";
  ChildProcess player(
      {"play", "--store", store.string(), "--scene", "garage", "--size", "640x360", "--buttons-file", list.string()});
  ASSERT_TRUE(player.started());
  const std::string window = testing::find_player_window(player, kPlayerPatience);
  ASSERT_FALSE(window.empty()) << "the player's window never appeared (running: " << player.running() << ")";
  const auto root = run_program({"xdotool", "search", "--maxdepth", "0", "--name", ""});
  ASSERT_TRUE(root && !first_word(*root).empty()) << "no root window to give the focus to";
  ASSERT_TRUE(run_program({"xdotool", "windowfocus", "--sync", window}));
  // The garage marks the first car as the player's the moment it opens,
  // and leaves the write to a later flush; its welcome panel shows it is up.
  ASSERT_TRUE(wait_for_button(player, list, "welcome-close", kPlayerPatience).found())
      << "the garage never came up (running: " << player.running() << ")";
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(fs::exists(store));
  EXPECT_FALSE(stored_int(store, "Car0")) << "the store was already written before the focus went";

  ASSERT_TRUE(run_program({"xdotool", "windowfocus", first_word(*root)}));
  std::optional<long long> car0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPlayerPatience);
  while (!car0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(50ms);
    car0 = stored_int(store, "Car0");
  }
  EXPECT_EQ(car0, 3) << "the store was not written when the window lost its focus";
  EXPECT_EQ(player.end_with(SIGTERM), 0);
}

}  // namespace
}  // namespace zd
