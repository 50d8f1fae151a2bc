#pragma once
// Plays scenario files: scripted sessions with checks, each on a fresh
// engine and a fresh store. What a scenario can say is in the vocabulary
// (runner_vocabulary.hpp); the session holds the state steps and checks act
// on, resolves selectors and compares values.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/runner_vocabulary.hpp"
#include "engine/engine.hpp"
#include "engine/json_limits.hpp"
#include "platform/registry.hpp"

namespace zd {

class ScriptedClock;
class ScriptableRandom;
class SqliteStore;

// A scenario or the game data it names cannot be played; the message names
// the file, and the step and member where there is one.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The run was interrupted (SIGINT, SIGTERM): the session unwinds so its
// temporary folder goes with it.
class ScenarioInterrupted : public std::runtime_error {
 public:
  ScenarioInterrupted() : std::runtime_error("interrupted") {}
};

struct CheckFailure {
  size_t step = 0;
  std::string check;
  std::string wanted;
  std::string found;
};

// A click that reached no handler, and why; shown with later failures.
struct IgnoredClick {
  size_t step = 0;
  std::string reason;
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
  // Why the scenario could not be played; it then has no verdict.
  std::optional<std::string> error;
  std::vector<IgnoredClick> ignored_clicks;
  bool passed() const { return !error && failures.empty(); }
};

// What a front end that plays a scenario itself (the desktop player) hooks
// into. Every hook is optional.
struct SessionHooks {
  // Before each step: its number (from 1) and the step as written.
  std::function<void(ScenarioSession&, size_t, const OrderedJson&)> on_step;
  // After each frame the scenario runs.
  std::function<void(ScenarioSession&)> on_frame;
  // A `screenshot` step; the headless runner gives none, so it does nothing.
  std::function<void(ScenarioSession&, const std::string& name)> on_screenshot;
  // After the runner's own set-up of every engine's platform parts.
  std::function<void(ScenarioSession&, PlatformParts&)> configure;
};

struct RunnerOptions {
  std::filesystem::path default_game;
  // What scenarios can say; null means the standard vocabulary.
  const Vocabulary* vocabulary = nullptr;
  // Overrides every scenario's own seed, to replay a run.
  std::optional<uint64_t> seed;
  // Digest the world at the end of each scenario.
  bool hash = false;
  SessionHooks hooks;
  // Set from a signal handler; checked between frames and steps.
  const std::atomic<bool>* interrupted = nullptr;
};

// The state of one scenario being played, as steps and checks see it.
class ScenarioSession final : public ArgSite {
 public:
  ScenarioSession(const std::filesystem::path& file, const TypeRegistry& types, const RunnerOptions& options);
  ~ScenarioSession();
  ScenarioSession(const ScenarioSession&) = delete;
  ScenarioSession& operator=(const ScenarioSession&) = delete;

  // Plays every step left.
  void run();
  // Plays the next step; false when there is none left. After the last
  // step the world's digest is taken, when asked for.
  bool play_next();
  size_t step_count() const;
  ScenarioResult result() const;

  Engine& engine() { return *engine_; }
  const TypeRegistry& types() const { return types_; }
  const Vocabulary& vocabulary() const { return *vocabulary_; }
  const OrderedJson& scenario() const { return scenario_; }
  // A top-level member, if the scenario gives it.
  std::optional<Arg> member(std::string_view name) const;
  const std::filesystem::path& file() const { return file_; }
  const std::string& name() const { return name_; }
  size_t step() const { return step_; }

  // --- set-up, for the top-level members --------------------------------------
  // The game data; the default game is read on first use.
  GameData& game();
  void use_game(const std::filesystem::path& dir);
  EngineConfig& config() { return config_; }
  void set_seed(uint64_t seed);
  void set_clock_start(LocalDateTime start);
  void set_culture(std::string culture) { culture_ = std::move(culture); }
  // Once the first engine is made.
  SqliteStore& store() { return *store_; }

  // --- what steps use -------------------------------------------------------
  ScriptedClock& clock() { return *clock_; }
  ScriptableRandom& random() { return *random_; }
  // Runs frames one by one, with the frame hook, noting what they did.
  void run_frames(int64_t n);
  // Ends the game process and starts it again.
  void restart(bool orderly);
  void screenshot(const std::string& name);
  // Noted and shown with later failures of the scenario.
  void note_ignored_click(const std::string& reason);

  // The object a selector names in the current scene (any, active or not);
  // an invalid handle when none.
  SceneObject select(const std::string& selector) const;
  size_t count(const std::string& selector) const;
  // The object a step names; when none, the step's check fails (with the
  // closest id of the scene, if one is close) and the handle is invalid.
  SceneObject target(const Arg& selector, const std::string& check);
  // " (did you mean ...)" for a selector that names nothing.
  std::string selector_hint(const std::string& selector) const;
  // Resolves references in scenario values: {"ref": SEL}, materials, prefabs.
  Resolver& resolver();
  // A component type by name, or an error naming the closest.
  const TypeInfo& component_type(const Arg& name) const;

  // The log lines of the current `expect`'s window: those since the
  // previous `log` or `log_match` check.
  std::vector<std::string> log_window() const;
  // A `log` or `log_match` check ran: the next window starts after this one.
  void close_log_window() { close_log_window_ = true; }
  std::vector<Json> take_loads();
  std::vector<Engine::Played> take_played();

  // A failed check of the current step; the scenario goes on.
  void fail(const std::string& check, const Json& wanted, const Json& found);
  void fail_text(const std::string& check, const std::string& wanted, const std::string& found);
  // The scenario cannot be played on.
  [[noreturn]] void error(const std::string& message) const override;

  // Compares numbers within the tolerance of the current check.
  bool near(double a, double b) const;
  bool same(const Json& wanted, const Json& found) const;
  double tolerance() const { return tolerance_; }
  // The checks of one `expect`, in the order written.
  void expect(const Arg& checks);

 private:
  class Refs;
  class TempDir;
  void apply_members(MemberPhase phase);
  void make_engine();
  void end_engine(bool orderly);
  void play_step(const OrderedJson& step);
  void after_frames();
  void check_interrupted() const;
  std::vector<std::string> log_lines() const;

  std::filesystem::path file_;
  const TypeRegistry& types_;
  RunnerOptions options_;
  const Vocabulary* vocabulary_;
  OrderedJson scenario_;
  std::string name_;
  std::optional<GameData> game_;
  EngineConfig config_;
  std::optional<uint64_t> seed_given_;
  uint64_t seed_ = 0;
  std::optional<LocalDateTime> clock_start_;
  std::string culture_ = "en-US";
  std::unique_ptr<TempDir> store_dir_;
  std::filesystem::path store_file_;
  std::unique_ptr<ScriptedClock> clock_;
  std::unique_ptr<ScriptableRandom> random_;
  std::unique_ptr<Refs> refs_;
  // Declared after the folder it keeps its store in, so it goes first.
  std::unique_ptr<Engine> engine_;
  SqliteStore* store_ = nullptr;
  std::vector<std::string> past_log_;
  size_t log_window_ = 0;
  size_t window_start_ = 0;
  bool close_log_window_ = false;
  std::vector<Json> loads_;
  std::vector<Engine::Played> played_;
  size_t step_ = 0;
  size_t next_ = 0;
  double tolerance_ = 1e-4;
  std::vector<CheckFailure> failures_;
  std::vector<IgnoredClick> ignored_;
  std::optional<uint64_t> hash_;
};

// Plays one scenario file. A file that cannot be played gives a result with
// its error; nothing it does escapes as an exception but an interruption.
ScenarioResult run_scenario(const std::filesystem::path& file, const TypeRegistry& types,
                            const RunnerOptions& options);

// The scenario's name (its "name", else the file's stem), read without
// playing it; the stem when the file cannot be read.
std::string scenario_name(const std::filesystem::path& file);

// Scenario files under the given files and folders, in a stable order
// (fixture scenes in folders named "fixtures" are skipped).
std::vector<std::filesystem::path> collect_scenarios(const std::vector<std::filesystem::path>& paths);

}  // namespace zd
