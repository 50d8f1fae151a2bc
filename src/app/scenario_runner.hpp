#pragma once
// Plays scenario files: scripted sessions with checks, each on a fresh
// engine and a fresh store.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry.hpp"

namespace zd {

// A scenario or the game data it names cannot be read.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CheckFailure {
  size_t step = 0;
  std::string check;
  std::string wanted;
  std::string found;
};

struct ScenarioResult {
  std::string name;
  std::filesystem::path file;
  std::vector<CheckFailure> failures;
  bool passed() const { return failures.empty(); }
};

struct RunnerOptions {
  std::filesystem::path default_game;
};

// Plays one scenario file; throws ScenarioError when it cannot be read.
ScenarioResult run_scenario(const std::filesystem::path& file, const TypeRegistry& types,
                            const RunnerOptions& options);

// Scenario files under the given files and folders, in a stable order
// (fixture scenes in folders named "fixtures" are skipped).
std::vector<std::filesystem::path> collect_scenarios(const std::vector<std::filesystem::path>& paths);

}  // namespace zd
