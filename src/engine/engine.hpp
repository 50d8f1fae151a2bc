#pragma once
// One running game: its world, clock, store, log and services. Engines share
// nothing, so any number of them can run side by side in one process.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads_sdk.hpp"
#include "engine/android_bridge.hpp"
#include "engine/browser.hpp"
#include "engine/game_data.hpp"
#include "engine/scene_builder.hpp"
#include "engine/world.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zd {

struct Devices;

// The log keeps every line of the run ("info: text"), for the player's
// console and the scenario runner's checks.
class EngineLog final : public Log {
 public:
  bool echo = false;
  void info(std::string_view line) override { write("info", line); }
  void warning(std::string_view line) override { write("warning", line); }
  void error(std::string_view line) override { write("error", line); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void write(std::string_view level, std::string_view line);
  std::vector<std::string> lines_;
};

// The parts of the platform that differ between the player, tests and the
// scenario runner.
struct PlatformParts {
  std::unique_ptr<SettingsStore> store;
  // Used when `store` is empty: makes the store with the engine's log, so a
  // damaged store file is reported where every other error goes.
  std::function<std::unique_ptr<SettingsStore>(Log&)> make_store;
  std::unique_ptr<WallClock> clock;
  std::unique_ptr<Random> random;
  std::unique_ptr<Culture> culture;
  // The simulated SDK, Android bridge and browser. The defaults suit tests:
  // a scripted SDK, no Android (a desktop), a browser that only records.
  AdsSetup ads;
  std::optional<Phone> phone;
  BrowserSetup browser;
};

struct EngineConfig {
  double frame = 0.02;  // unscaled seconds per frame
  double fixed = 0.02;  // seconds of game time per physics step
  int quality = 0;
  // Log lines go to the error output as they are written, from the very
  // first (the store's own, while the engine starts).
  bool echo_log = false;
  // The object parts scene data may name; null: the engine's own.
  const PartTable* parts = nullptr;
};

// What a player's click came to: delivered, or why it was not.
struct ClickResult {
  bool delivered = false;
  std::string ignored;
};

// The most physics steps one frame runs; game time beyond them is dropped.
inline constexpr int kMaxPhysicsSteps = 10000;

// A scene load the game asked for: by name, or by build index.
struct LoadRequest {
  std::string name;
  int index = -1;
  bool by_index() const { return name.empty(); }
};

class Engine {
 public:
  Engine(const TypeRegistry& types, GameData game, PlatformParts parts, EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Services& services();
  World& world() { return world_; }
  const GameData& game() const { return game_; }
  EngineLog& log() { return log_; }
  const EngineConfig& config() const { return config_; }
  SettingsStore& store() { return *parts_.store; }
  AdsSdk& ads() { return *ads_; }
  SimulatedAndroid& android() { return *android_; }
  EngineBrowser& browser() { return *browser_; }
  // The simulated input, music, spectrum and video devices, for whoever
  // scripts them.
  Devices& devices() { return *devices_; }

  // Why a scene could not be loaded: bad data, or a name the build lacks.
  struct LoadFailure {
    std::string message;
    bool bad_data = false;
  };
  // Loads a scene at once (between frames). Answers why it failed, if it
  // did; the running scene then stays as it was.
  std::optional<LoadFailure> load_scene_now(const std::string& name);
  // Builds a scene of the build in checking mode and drops it again: every
  // error of its file and of the prefabs it uses, none when it loads. The
  // running scene stays as it was. Throws LoadError for a file that cannot
  // be read at all.
  std::vector<FoundError> check_scene(const std::string& name);

  // One frame, in the order the game relies on: starts, physics steps,
  // platform events, per-frame routines, timed calls and sequences, removals,
  // a requested scene load.
  void run_frame();
  // The unscaled length of the frames from now on (a front end with a real
  // clock sets it before every frame); lengths that are not positive and
  // finite are ignored.
  void set_frame_length(double seconds) {
    if (seconds > 0 && seconds < 1e9) config_.frame = seconds;
  }
  // Ends a step taken between frames: removals, then a requested load.
  void end_step();

  // A player's click on the object: runs its button's handlers if the object
  // is active in the hierarchy and the button interactable, then ends the
  // step. Otherwise nothing runs and the answer says why.
  ClickResult click(const SceneObject& target);

  // Events of simulated platform parts, delivered at the next frame in order.
  void post_platform_event(std::function<void()> event);
  // Runs once per physics step after the components' step routines; the
  // physics backend delivers its trigger and collision events here.
  void set_physics_step(std::function<void(float)> step) { physics_step_ = std::move(step); }
  // Runs at the beginning of every frame with its unscaled length.
  void set_frame_hook(std::function<void(double)> hook) { frame_hook_ = std::move(hook); }
  // Runs whenever an audio source asks to play, beside the record that
  // `take_played` hands out, so a front end can sound it.
  void set_audio_hook(std::function<void(const SceneObject&)> hook) { audio_hook_ = std::move(hook); }

  const std::string& scene_name() const { return scene_name_; }
  int scene_index() const;
  const SceneContext* scene_context() const { return scene_.context.get(); }
  // The last load the game asked for that failed, since the last call.
  std::optional<LoadFailure> take_load_error();
  std::vector<LoadRequest> take_load_requests();
  // An audio source asked to play, described as it was then: its object
  // may be gone by the time anyone asks, so no handle is kept.
  struct Played {
    std::string id, name, tag;
  };
  std::vector<Played> take_played();
  bool quit_requested() const { return quit_; }

  float time_scale() const { return time_scale_; }
  double game_time() const { return game_time_; }
  int quality_level() const { return quality_; }
  const MaterialRef& sky() const { return sky_; }

 private:
  class Impl;
  friend class Impl;
  void request_load(LoadRequest r);
  void apply_pending_load();

  const TypeRegistry& types_;
  GameData game_;
  PlatformParts parts_;
  EngineConfig config_;
  EngineLog log_;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Devices> devices_;
  std::unique_ptr<AdsSdk> ads_;
  std::unique_ptr<SimulatedAndroid> android_;
  std::unique_ptr<EngineBrowser> browser_;
  std::map<std::string, MaterialRef> run_materials_;
  World world_;
  SceneBuilder builder_;
  LoadedScene scene_;
  std::string scene_name_;

  double game_time_ = 0;
  double accumulator_ = 0;
  uint64_t frame_count_ = 0;
  float time_scale_ = 1;
  float delta_time_ = 0;
  bool in_physics_ = false;
  int quality_ = 0;
  MaterialRef sky_;
  bool quit_ = false;

  std::optional<LoadRequest> pending_load_;
  std::optional<LoadFailure> load_error_;
  std::vector<LoadRequest> load_requests_;
  std::vector<Played> played_;
  std::deque<std::function<void()>> platform_events_;
  // The events going out this frame; a member so a frame allocates nothing.
  std::deque<std::function<void()>> delivering_;
  std::function<void(float)> physics_step_;
  std::function<void(double)> frame_hook_;
  std::function<void(const SceneObject&)> audio_hook_;
};

}  // namespace zd
