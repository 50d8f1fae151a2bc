// How the player's process ends: SIGTERM and SIGINT are an orderly quit
// that keeps what the game wrote.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/engine.hpp"
#include "engine/sqlite_store.hpp"

extern char** environ;

namespace zd {
namespace {

namespace fs = std::filesystem;

class Quit : public ::testing::TestWithParam<int> {};

TEST_P(Quit, SignalFlushesTheStoreAndExitsZero) {
  const fs::path dir = fs::temp_directory_path() / ("zd-quit-" + std::to_string(getpid()) + "-" +
                                                    std::to_string(GetParam()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string store = (dir / "store.db").string();
  // The garage marks the first car as the player's the moment it opens,
  // without a flush of its own: only the quit can have written it.
  std::vector<std::string> args = {ZD_BINARY, "play", "--store", store, "--scene", "garage", "--size", "640x360"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, ZD_BINARY, nullptr, nullptr, argv.data(), environ), 0);
  // Until the store file exists the game has not opened yet.
  for (int i = 0; i < 200 && !fs::exists(store); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_EQ(kill(child, GetParam()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EngineLog log;
  SqliteStore reopened(store, log);
  EXPECT_EQ(reopened.get_int("Car0", 0), 3);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, Quit, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
}  // namespace zd
