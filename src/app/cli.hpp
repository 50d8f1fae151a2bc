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

}  // namespace zd
