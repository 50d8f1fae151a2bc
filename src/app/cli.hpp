#pragma once
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/scenario_runner.hpp"

namespace zd {

// Plays the scenarios and prints the report; answers the exit code: 0 when
// every scenario passed, 1 when any failed, 2 when one could not be read.
int run_scenarios_command(const std::vector<std::filesystem::path>& paths, bool json,
                          const RunnerOptions& options, const TypeRegistry& types, std::ostream& out,
                          std::ostream& err);

// Loads every scene of a game folder and reports every data error; answers
// 0 when there is none, 2 otherwise.
int check_game_command(const std::filesystem::path& game, const TypeRegistry& types, std::ostream& out);

// Runs the game without a window for a number of frames from its first
// scene, with the player's own store, printing the log; the store is
// flushed at the end as an orderly quit does. Answers 0, or 2 when the game
// data cannot be loaded.
int run_headless_command(const std::filesystem::path& game, const std::filesystem::path& store,
                         int64_t frames, const TypeRegistry& types, std::ostream& out);

}  // namespace zd
