#pragma once
// `zolmandrive scenario` and `zolmandrive steps`: playing scenario files and
// reporting every one of them, and listing what scenarios can say.
#include <atomic>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/scenario_runner.hpp"

namespace zd {

struct ScenarioCommand {
  bool json = false;
  // Only names the scenarios that would play.
  bool list = false;
  // Each step as it runs, with the frame and the game time.
  bool trace = false;
  // Plays only scenarios whose name or file name contains this text.
  std::string filter;
};

// Plays the scenarios and prints one line per scenario (PASS, FAIL or ERROR)
// and the summary. Answers 0 when every scenario passed, 1 when any failed
// and none had an error, 2 when any had an error or no scenario was found,
// 130 when interrupted.
int run_scenarios_command(const std::vector<std::filesystem::path>& paths, const ScenarioCommand& command,
                          const RunnerOptions& options, const TypeRegistry& types, std::ostream& out,
                          std::ostream& err);
int run_scenarios_command(const std::vector<std::filesystem::path>& paths, bool json, const RunnerOptions& options,
                          const TypeRegistry& types, std::ostream& out, std::ostream& err);

// Every step, check and top-level member with its arguments.
int list_vocabulary_command(const Vocabulary& vocabulary, std::ostream& out);

// A flag that SIGINT and SIGTERM set from now on, for RunnerOptions.
const std::atomic<bool>* interrupt_flag();

}  // namespace zd
