#pragma once
// Everything a scenario file can name: its top-level members, its steps and
// the checks of an `expect`. Built-in families register here exactly as the
// platform parts' families do; the session looks names up only here, and
// `zolmandrive steps` and the docs list what is here.
//
// Adding a step or check: one function in the family's runner_*.cpp and one
// line in that family's add_* function.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner_args.hpp"
#include "engine/engine.hpp"

namespace zd {

class ScenarioSession;

// When a top-level member is applied: to the game data, to the platform
// (before the first engine is made), or to the first engine.
enum class MemberPhase { Data, Platform, Engine };

struct VocabularyEntry {
  std::string name;
  std::string args;  // the value's form, as the docs write it
  std::string doc;   // one line: what it does
  std::function<void(ScenarioSession&, const Arg&)> run;
};

struct MemberEntry {
  std::string name;
  std::string args;
  std::string doc;
  MemberPhase phase = MemberPhase::Platform;
  // Runs when the member is given; null for members the session reads itself.
  std::function<void(ScenarioSession&, const Arg&)> apply;
};

class Vocabulary {
 public:
  using Step = std::function<void(ScenarioSession&, const Arg&)>;

  // Registering a name twice is a programming error and throws.
  void step(std::string name, std::string args, std::string doc, Step run);
  void check(std::string name, std::string args, std::string doc, Step run);
  void member(std::string name, std::string args, std::string doc, MemberPhase phase = MemberPhase::Platform,
              Step apply = nullptr);
  // Runs before every engine of a scenario is made (also after a restart).
  void configure(std::function<void(ScenarioSession&, PlatformParts&)> f) { configure_.push_back(std::move(f)); }
  // Runs after every engine of a scenario is made.
  void started(std::function<void(ScenarioSession&, Engine&)> f) { started_.push_back(std::move(f)); }

  const VocabularyEntry* find_step(std::string_view name) const;
  const VocabularyEntry* find_check(std::string_view name) const;
  const MemberEntry* find_member(std::string_view name) const;
  const std::vector<VocabularyEntry>& steps() const { return steps_; }
  const std::vector<VocabularyEntry>& checks() const { return checks_; }
  const std::vector<MemberEntry>& members() const { return members_; }
  std::vector<std::string> step_names() const;
  std::vector<std::string> check_names() const;
  std::vector<std::string> member_names() const;
  const std::vector<std::function<void(ScenarioSession&, PlatformParts&)>>& configures() const { return configure_; }
  const std::vector<std::function<void(ScenarioSession&, Engine&)>>& starts() const { return started_; }

 private:
  std::vector<VocabularyEntry> steps_, checks_;
  std::vector<MemberEntry> members_;
  std::vector<std::function<void(ScenarioSession&, PlatformParts&)>> configure_;
  std::vector<std::function<void(ScenarioSession&, Engine&)>> started_;
};

// The families. Each lives in its own runner_<family>.cpp.
void add_member_vocabulary(Vocabulary& v);   // top-level members of the file
void add_object_vocabulary(Vocabulary& v);   // clicks, calls, fields, user interface
void add_time_vocabulary(Vocabulary& v);     // frames, seconds, time scale, clock, random
void add_store_vocabulary(Vocabulary& v);    // the store, restarts
void add_log_vocabulary(Vocabulary& v);      // log lines
void add_physics_vocabulary(Vocabulary& v);  // triggers, collisions, moves, positions
void add_scene_vocabulary(Vocabulary& v);    // loads, scene state, quit, sounds
void add_ads_runner_steps(Vocabulary& v);    // advertising SDK, browser, Android
void add_media_runner_steps(Vocabulary& v);  // input, video, music, spectrum

// Every family above.
void add_standard_vocabulary(Vocabulary& v);
const Vocabulary& standard_vocabulary();

}  // namespace zd
