#pragma once
// Plays scenario files: scripted sessions with checks, each on a fresh
// engine and a fresh store.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.hpp"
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
  // The seed the run's random draws came from, and whether the scenario or
  // the command gave it (otherwise it was drawn fresh for this run).
  uint64_t seed = 0;
  bool seeded = false;
  // The world's state at the end, when asked for.
  std::optional<uint64_t> hash;
  bool passed() const { return failures.empty(); }
};

class ScenarioSession;

// Steps, checks and platform set-up that platform parts add to the runner.
struct RunnerExtensions {
  using Step = std::function<void(ScenarioSession&, const Json& value)>;
  using Expect = std::function<void(ScenarioSession&, const Json& value)>;
  std::map<std::string, Step> steps;
  std::map<std::string, Expect> expects;
  // Scenario members handled by an extension (read through scenario()).
  std::vector<std::string> members;
  // Runs before every engine of the scenario is made (also after a
  // restart), to fill the platform parts.
  std::vector<std::function<void(ScenarioSession&, PlatformParts&)>> configure;
  // Runs after every engine of the scenario is made.
  std::vector<std::function<void(ScenarioSession&, Engine&)>> started;
};

struct RunnerOptions {
  std::filesystem::path default_game;
  const RunnerExtensions* extensions = nullptr;
  // Overrides every scenario's own seed, to replay a run.
  std::optional<uint64_t> seed;
  // Digest the world at the end of each scenario.
  bool hash = false;
};

// The state of one scenario being played, as steps and checks see it.
class ScenarioSession {
 public:
  ScenarioSession(const std::filesystem::path& file, const TypeRegistry& types, const RunnerOptions& options);
  ~ScenarioSession();

  void run();
  ScenarioResult result() const;

  Engine& engine() { return *engine_; }
  const Json& scenario() const { return scenario_; }
  const std::filesystem::path& file() const { return file_; }
  size_t step() const { return step_; }

  // The object a selector names in the current scene (any, active or not);
  // an invalid handle when none.
  SceneObject select(const std::string& selector) const;
  size_t count(const std::string& selector) const;
  // Resolves references in scenario values: {"ref": SEL}, materials, prefabs.
  Resolver& resolver();

  // A failed check of the current step; the scenario goes on.
  void fail(const std::string& check, const Json& wanted, const Json& found);
  void fail_text(const std::string& check, const std::string& wanted, const std::string& found);
  // The scenario cannot be played on: the runner reports it and exits 2.
  [[noreturn]] void error(const std::string& message) const;

  // Compares numbers within the tolerance of the current check.
  bool near(double a, double b) const;
  bool same(const Json& wanted, const Json& found) const;
  double tolerance() const { return tolerance_; }

 private:
  class Refs;
  void make_engine();
  void end_engine(bool orderly);
  void play_step(const Json& step);
  void expect(const Json& e);
  void after_frames();
  void check_loads(const std::string& what);
  std::vector<std::string> log_lines() const;

  std::filesystem::path file_;
  const TypeRegistry& types_;
  RunnerOptions options_;
  Json scenario_;
  std::string name_;
  GameData game_;
  EngineConfig config_;
  std::filesystem::path store_dir_;
  std::filesystem::path store_file_;
  std::unique_ptr<class ScriptedClock> clock_;
  std::unique_ptr<class ScriptableRandom> random_;
  std::string culture_ = "en-US";
  std::unique_ptr<Engine> engine_;
  class SqliteStore* store_ = nullptr;
  std::unique_ptr<Refs> refs_;
  std::vector<std::string> past_log_;
  size_t log_window_ = 0;
  std::vector<Json> loads_;
  std::vector<Engine::Played> played_;
  size_t step_ = 0;
  double tolerance_ = 1e-4;
  std::vector<CheckFailure> failures_;
  uint64_t seed_ = 0;
  bool seeded_ = false;
  std::optional<uint64_t> hash_;
};

// Plays one scenario file; throws ScenarioError when it cannot be read.
ScenarioResult run_scenario(const std::filesystem::path& file, const TypeRegistry& types,
                            const RunnerOptions& options);

// Scenario files under the given files and folders, in a stable order
// (fixture scenes in folders named "fixtures" are skipped).
std::vector<std::filesystem::path> collect_scenarios(const std::vector<std::filesystem::path>& paths);

}  // namespace zd
