#pragma once
// Programs the window tests start beside themselves: the player in its own
// process, and xdotool, which hands the X server real pointer, key and
// focus events for it.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zd::testing {

// Runs a program found on PATH (no shell) to its end; its output, or
// nothing when it cannot start or does not exit 0.
std::optional<std::string> run_program(std::vector<std::string> args);

// The first word of a program's output (xdotool's window ids).
std::string first_word(const std::string& text);

// `zolmandrive ARGS...`, killed when the object goes unless it was ended.
class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> args);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // False once the process has ended by itself.
  bool running();
  // Sends the signal and waits: the exit code, or -signal when a signal
  // ended it, or nothing when it had already gone.
  std::optional<int> end_with(int signal);
  // Waits up to `seconds` for it to end by itself: as end_with.
  std::optional<int> wait_for_exit(double seconds);

 private:
  pid_t pid_ = 0;
  std::optional<int> status_;
};

// The window named exactly "Zolmandrive", waited for up to `seconds` while
// `child` runs; empty when it never showed.
std::string find_player_window(ChildProcess& child, double seconds);

// How long a test waits for the player to show something: a sanitizer
// build under a software renderer, beside other tests on two cores, can
// take tens of seconds to open its window and load a scene.
inline constexpr double kPlayerPatience = 120;

// A button's window place, as the player's --buttons-file lists it.
struct ButtonPlace {
  int x = -1, y = -1;
  bool found() const { return x >= 0; }
};

// The button's place once the list shows it clickable, waited for up to
// `seconds` while `player` runs; not found otherwise.
ButtonPlace wait_for_button(ChildProcess& player, const std::filesystem::path& list, const std::string& id,
                            double seconds);

}  // namespace zd::testing
