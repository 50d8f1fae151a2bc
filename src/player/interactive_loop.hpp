#pragma once
// The frame loop of a person playing: real frame times, the window's
// events, the store flushed whenever the game may be about to end.
#include <functional>
#include <filesystem>
#include <ostream>

namespace zd {

class Engine;
class Player;

struct LoopOptions {
  // Stop after this many seconds of real time (0: until the player quits).
  double seconds = 0;
  // Keep the frame rate to what a screen shows when the driver does not
  // wait for the screen itself.
  bool limit_rate = true;
  // After each frame, before it is drawn: the command's own additions
  // (a scene reloaded from disk, an intro skipped).
  std::function<void(Engine&)> after_frame;
  // Enter, when nothing on screen takes it: the person asks to skip what
  // is playing (a level's intro flight).
  std::function<void(Engine&)> on_skip;
  // F12 saves the window's picture here as shot-NNN.png (empty: the
  // current folder).
  std::filesystem::path shots;
  // Kept up to date with the clickable buttons' places (empty: none).
  std::filesystem::path buttons_file;
};

// Runs until the window closes, the game quits, or SIGINT/SIGTERM arrives;
// answers the exit code (0 for each of these).
int run_interactive(Player& player, Engine& engine, const LoopOptions& options);

// The real length of a frame as the engine is given it: a stall (a
// debugger, a swapped-out window) counts as a third of a second, so the
// game never tries to catch up with it.
double capped_frame_seconds(double measured);

}  // namespace zd
