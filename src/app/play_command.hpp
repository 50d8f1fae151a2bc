#pragma once
// `zolmandrive play`: the game in a window, for a person, a script or a
// frame-time measurement.
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/registry.hpp"

namespace zd {

struct PlayOptions {
  std::filesystem::path game;
  std::filesystem::path store;
  std::string scene;  // empty: the build's first scene
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::filesystem::path script;  // a scenario file to play instead of a person
  std::filesystem::path shots;   // where the script's screenshots go
  double bench_seconds = 0;      // measure frame times for this long per scene
  int bench_quality = -1;        // the one quality level to measure; -1 all
  bool watch = false;            // build the scene again when its files change
  bool skip_intro = false;       // driving levels start at their count-down
  // The autopilot drives every level through the driving controls; menus
  // stay the person's.
  bool autopilot = false;
  std::filesystem::path buttons_file;  // kept listing the clickable buttons' places
};

// Reads "WxH" (each 64 to 16384); false when the text is not such a size.
bool parse_window_size(std::string_view text, int& width, int& height);

// Answers the exit code: 0 after an orderly quit; for a script the
// runner's codes (1 a check failed, 2 the scenario cannot be played);
// 2 when the game data or the window cannot be had.
int play_command(const PlayOptions& options, const TypeRegistry& types, std::ostream& out, std::ostream& err);

}  // namespace zd
