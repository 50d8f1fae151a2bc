#pragma once
// `zolmandrive autoplay`: plays the whole game as a player would, from a
// fresh store: menus by clicks on their buttons, every driving level in
// order and the ten parking levels, each driven by the autopilot through
// the player's controls only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace zd {

class Engine;
class TypeRegistry;

struct AutoplayOptions {
  std::filesystem::path game;
  std::filesystem::path store;  // empty: a temporary store, removed afterwards
  uint64_t seed = 1;
  // Levels to play ("level3", "parking7"); empty plays them all. The store
  // then starts with every level up to the last one named open.
  std::vector<std::string> only;
  // Asked before every frame: true stops the run (flushed, exit 1).
  std::function<bool()> interrupted;
  // After every frame, for a look at the world (the map's trail of the car).
  std::function<void(Engine&)> on_frame;
};

int autoplay_command(const AutoplayOptions& options, const TypeRegistry& types, std::ostream& out,
                     std::ostream& err);

// Adds the `autoplay` subcommand to the command line; the answer runs it
// once the line is parsed, and gives its exit status if it was the one chosen.
std::function<std::optional<int>(const TypeRegistry&)> add_autoplay_command(CLI::App& app,
                                                                            const std::string& game_dir);

}  // namespace zd
