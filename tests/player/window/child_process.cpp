/*
 * Starts programs with posix_spawn and polls them until something shows or the time runs out.
 * run_program gathers a program's output through a pipe, and find_player_window repeats such a run
 * to search for the window. ChildProcess holds the pid and, once the process has been reaped, its
 * decoded status. Its waits and both search functions go through running(), which does the
 * reaping, so they stop early when the process dies.
 */
#include "player/window/child_process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace zd::testing {

namespace {
// An exit code stays as it is and a signal turns negative: exit 3 gives 3, death by SIGKILL gives
// -9.
int decode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }
}  // namespace

std::optional<std::string> run_program(std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before the read loop, or read would never reach the
  // end of the output. After a failed spawn no writer is left, so the loop ends at once.
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  if (waitpid(child, &status, 0) != child || decode(status) != 0) return std::nullopt;
  return text;
}

std::string first_word(const std::string& text) { return text.substr(0, text.find_first_of(" \n")); }

ChildProcess::ChildProcess(std::vector<std::string> args) {
  args.insert(args.begin(), ZD_BINARY);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, ZD_BINARY, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
}

ChildProcess::~ChildProcess() {
  if (running()) end_with(SIGKILL);
}

bool ChildProcess::running() {
  if (!started() || status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    // A child can be reaped only once, so its status is kept and later calls answer from it
    // without waitpid.
    status_ = decode(status);
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::end_with(int signal) {
  // A child not yet reaped keeps its pid, so after this check the signal cannot reach some other
  // process.
  if (!running()) return std::nullopt;
  kill(pid_, signal);
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) return std::nullopt;
  status_ = decode(status);
  return status_;
}

std::optional<int> ChildProcess::wait_for_exit(double seconds) {
  using namespace std::chrono;
  const auto until = steady_clock::now() + duration<double>(seconds);
  while (running() && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(50));
  if (running()) return std::nullopt;
  return status_;
}

std::string find_player_window(ChildProcess& child, double seconds) {
  using namespace std::chrono;
  const auto until = steady_clock::now() + duration<double>(seconds);
  while (child.running() && steady_clock::now() < until) {
    if (auto found = run_program({"xdotool", "search", "--name", "^Zolmandrive$"})) {
      const std::string id = first_word(*found);
      if (!id.empty()) return id;
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
  return {};
}

ButtonPlace wait_for_button(ChildProcess& player, const std::filesystem::path& list, const std::string& id,
                            double seconds) {
  using namespace std::chrono;
  const auto until = steady_clock::now() + duration<double>(seconds);
  while (player.running() && steady_clock::now() < until) {
    // Opened afresh each round to see what the player has written since; a file that is not there
    // yet simply yields no lines.
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string name, state;
      ButtonPlace p;
      // A line "welcome-close 320 200 ready" gives {320, 200}; one with a field missing is passed
      // over.
      if (words >> name >> p.x >> p.y >> state && name == id && state == "ready") return p;
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
  return {};
}

}  // namespace zd::testing
