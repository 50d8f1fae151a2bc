// SIGINT and SIGTERM end `run` the way an orderly quit does: what the game
// wrote and did not flush reaches the store, and the exit is a success.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/cli.hpp"
#include "app/quit_signals.hpp"
#include "engine/sqlite_store.hpp"
#include "support/scratch.hpp"

// POSIX leaves it to the program to declare environ. It has to stand outside the namespaces to
// name the C library's variable, which the spawn below passes on to the child.
extern char** environ;

namespace zd {
namespace {

using testing::Scratch;

class QuietLog final : public Log {
 public:
  void info(std::string_view) override {}
  void warning(std::string_view) override {}
  // The line arrives as a view, so it is copied into a string that can be read after the call.
  void error(std::string_view line) override { errors.emplace_back(line); }
  std::vector<std::string> errors;
};

// Writes progress without flushing, as a level's payout does, then the
// system asks the game to end.
class WriteThenSignal : public Component {
 public:
  // The scene file sets this field, which is how the test parameter reaches the component; SIGTERM
  // is only the default.
  int32_t signal = SIGTERM;
  static void describe(TypeBuilder<WriteThenSignal>& t) { t.field("signal", &WriteThenSignal::signal); }
  void on_frame() override {
    // Frame 1 returns early, frame 2 writes and signals, and later frames would do nothing. That
    // is why the test expects exactly "ran 2 frames".
    if (++frames_ != 2) return;
    services().store().set_int("progress", 7);
    // raise returns only after a handler has run, so the request is already noted when this frame
    // goes on.
    std::raise(signal);
  }

 private:
  int frames_ = 0;
};

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, EndsRunThroughTheOrderlyQuit) {
  Scratch dir;
  dir.write("game/build.json", R"({"scenes": ["s"]})");
  dir.write("game/scenes/s.json",
            R"({"objects": [{"name": "a", "components": [{"type": "WriteThenSignal", "fields": {"signal": )" +
                std::to_string(GetParam()) + "}}]}]}");
  TypeRegistry types;
  types.add<WriteThenSignal>("WriteThenSignal");
  std::ostringstream out, err;
  const auto store = dir / "settings.db";
  // The frame limit is far above 2, so a run that ignored the signal would show a different frame
  // count in its output.
  const int code = run_headless_command(dir / "game", store, true, 1000000, types, out, err);
  EXPECT_EQ(code, 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("quit on signal " + std::to_string(GetParam())), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("ran 2 frames"), std::string::npos) << out.str();
  QuietLog log;
  // A second store object on the same file shows what reached the disk, not what the run held in
  // memory.
  SqliteStore reopened(store, log);
  EXPECT_EQ(reopened.durable_int("progress"), 7);
  EXPECT_TRUE(log.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM));

TEST(QuitSignals, GiveThePreviousHandlersBack) {
  struct sigaction before {};
  // With a null new action, sigaction only reports the current handler and changes nothing.
  sigaction(SIGTERM, nullptr, &before);
  {
    // The inner scope ends this object's life before the last query, so its destructor has to put
    // the old handler back.
    QuitSignals signals;
    EXPECT_FALSE(signals.requested());
    struct sigaction during {};
    sigaction(SIGTERM, nullptr, &during);
    EXPECT_NE(during.sa_handler, before.sa_handler);
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The real thing: another process sends the signal to a running game.
TEST(QuitSignalProcess, ATerminatedRunExitsCleanly) {
  Scratch dir;
  dir.write("game/build.json", R"({"scenes": ["s"]})");
  dir.write("game/scenes/s.json", R"({"objects": [{"name": "a"}]})");
  const std::string game = (dir / "game").string(), store = (dir / "settings.db").string();
  const std::string output = (dir / "out.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open above: descriptor 2 becomes a copy of 1, so both streams land in one
  // file. In the other order, errors would go to the parent's own output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> args = {ZD_BINARY, "run", "--game", game, "--store", store, "--frames", "2000000000"};
  std::vector<char*> argv;
  // These pointers reach into the strings in args, so args must not change or go away before the
  // spawn. The null added below ends the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, ZD_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The store file appears once the engine runs, and with it the handler.
  for (int i = 0; i < 1000 && !std::filesystem::exists(store); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above gives up after about 10 seconds (1000 waits of 10 ms) without failing; this
  // adds a short margin before the signal is sent.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(pid, SIGTERM);
  int status = 0;
  // Waiting first means the child has finished writing before its output is read.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::ifstream in(output);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // A child killed by the signal's default action did not exit, and its exit status would then
  // mean nothing, so this is asserted first.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("quit on signal 15"), std::string::npos) << text;
}

}  // namespace
}  // namespace zd
