/*
 * Drives a game frame by frame and gives its components their services. Each frame advances the
 * clocks, starts new components, runs as many fixed physics steps as the game time allows,
 * delivers ad and platform events, then runs routines and timers. Removals and scene loads are
 * only queued while game code runs and take effect at the end of the step. A new scene is built
 * staged beside the running one, which is cleared only once the build has succeeded. The services
 * are thin views that read and write the engine's own state.
 */
#include "engine/engine.hpp"

#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/bullet_physics.hpp"
#include "engine/devices.hpp"

namespace zd {

void EngineLog::write(std::string_view level, std::string_view line) {
  std::string s;
  s.reserve(level.size() + 2 + line.size());
  s.append(level).append(": ").append(line);
  // Echoed before the line is stored, because the push moves the string away.
  if (echo) std::cerr << s << '\n';
  lines_.push_back(std::move(s));
}

namespace {
// NaN and the infinities are spelled out by hand; other values get the stream's default six
// significant digits, so 1.0/60 reads "0.0166667".
std::string fmt_number(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-infinity" : "infinity";
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

// The services as the components see them, each a thin view of the engine.
class Engine::Impl final : public Services {
 public:
  // The views only keep the engine reference here: the Impl is built while the engine's devices
  // and world do not exist yet, so nothing may be read through it in this constructor.
  explicit Impl(Engine& e) : e_(e), time_(e), scenes_(e), rendering_(e), deployment_(e), audio_(e) {}

  Time& time() override { return time_; }
  Scenes& scenes() override { return scenes_; }
  SettingsStore& store() override { return *e_.parts_.store; }
  Log& log() override { return e_.log_; }
  WallClock& clock() override { return *e_.parts_.clock; }
  Random& random() override { return *e_.parts_.random; }
  Culture& culture() override { return *e_.parts_.culture; }
  Rendering& rendering() override { return rendering_; }
  Deployment& deployment() override { return deployment_; }
  Ads& ads() override { return *e_.ads_; }
  AndroidBridge& android() override { return *e_.android_; }
  Browser& browser() override { return *e_.browser_; }
  Input& input() override { return e_.devices_->input; }
  MusicPlaylist& music() override { return e_.devices_->music; }
  AudioSpectrum& spectrum() override { return e_.devices_->spectrum; }
  // Valid only after the engine's constructor body has made physics_; before that the pointer is
  // null.
  Physics& physics() override { return *physics_; }
  BulletPhysics& bullet() { return *physics_; }
  // Made once the world exists, which it works on.
  std::unique_ptr<BulletPhysics> physics_;
  AudioOutput* audio_output() { return &audio_; }

 private:
  class TimeImpl final : public Time {
   public:
    explicit TimeImpl(Engine& e) : e_(e) {}
    float delta_time() const override {
      // Code running inside a physics step sees the fixed step, other code the scaled length of
      // the frame. With a frame of 0.02 s and a time scale of 0.5, the latter is 0.01.
      return e_.in_physics_ ? static_cast<float>(e_.config_.fixed) : e_.delta_time_;
    }
    float fixed_delta_time() const override { return static_cast<float>(e_.config_.fixed); }
    float unscaled_delta_time() const override { return static_cast<float>(e_.config_.frame); }
    float time_scale() const override { return e_.time_scale_; }
    // Zero is allowed and pauses game time. A refused value leaves the old scale standing, since
    // NaN or infinity would spoil the game clock and the physics accumulator for good. A change
    // reaches delta_time at the next frame.
    void set_time_scale(float s) override {
      if (std::isfinite(s) && s >= 0) {
        e_.time_scale_ = s;
        return;
      }
      e_.log_.warning("time scale " + fmt_number(s) + " refused: it must be a finite number of 0 or more; it stays " +
                      fmt_number(e_.time_scale_));
    }
    double time() const override { return e_.game_time_; }
    uint64_t frame_count() const override { return e_.frame_count_; }

   private:
    Engine& e_;
  };

  class ScenesImpl final : public Scenes {
   public:
    explicit ScenesImpl(Engine& e) : e_(e) {}
    // Both loads only queue a request, so the calling component's scene is not cleared beneath it;
    // -1 stands for "by name".
    void load(std::string_view name) override { e_.request_load({std::string(name), -1}); }
    void load(int index) override { e_.request_load({"", index}); }
    int active_index() const override { return e_.scene_index(); }
    std::string active_name() const override { return e_.scene_name_; }
    void quit() override { e_.quit_ = true; }

    // Gives the first active match in the world's visiting order, or an empty object. The walk
    // cannot stop early, so the !found test keeps later matches from replacing the first.
    SceneObject find_with_tag(std::string_view tag) const override {
      SceneObject found;
      e_.world_.for_each_object([&](SceneObject o) {
        if (!found && o.active_in_hierarchy() && o.tag() == tag) found = o;
      });
      return found;
    }
    std::vector<SceneObject> find_all_with_tag(std::string_view tag) const override {
      std::vector<SceneObject> out;
      e_.world_.for_each_object([&](SceneObject o) {
        if (o.active_in_hierarchy() && o.tag() == tag) out.push_back(o);
      });
      return out;
    }
    SceneObject find_named(std::string_view name) const override {
      SceneObject found;
      e_.world_.for_each_object([&](SceneObject o) {
        if (!found && o.active_in_hierarchy() && o.name() == name) found = o;
      });
      return found;
    }
    std::vector<Component*> all_components() const override {
      return e_.world_.components_in_scene_order();
    }
    SceneObject instantiate(const Template& t, Vec3 position, Quat rotation) override {
      return guarded([&] { return e_.builder_.instantiate(t, position, rotation); });
    }
    SceneObject instantiate(const Template& t) override {
      return guarded([&] { return e_.builder_.instantiate(t); });
    }

   private:
    // Shared by both instantiate calls: a copy during teardown is refused, and a standard
    // exception from the builder is logged. Either way the caller gets an empty object and must
    // test for it.
    template <class F>
    SceneObject guarded(F&& copy) {
      if (e_.world_.tearing_down()) {
        e_.world_.refuse_during_teardown("copy a template");
        return {};
      }
      try {
        return copy();
      } catch (const std::exception& ex) {
        e_.log_.error(std::string("cannot copy template: ") + ex.what());
        return {};
      }
    }
    Engine& e_;
  };

  class RenderingImpl final : public Rendering {
   public:
    explicit RenderingImpl(Engine& e) : e_(e) {}
    int quality_level() const override { return e_.quality_; }
    void set_quality_level(int level) override {
      // Levels outside 0 to 3 are ignored and the current one stays.
      if (level >= 0 && level < quality_count()) e_.quality_ = level;
    }
    int quality_count() const override { return 4; }
    MaterialRef sky() const override { return e_.sky_; }
    void set_sky(MaterialRef m) override { e_.sky_ = std::move(m); }

   private:
    Engine& e_;
  };

  class DeploymentImpl final : public Deployment {
   public:
    explicit DeploymentImpl(Engine& e) : e_(e) {}
    std::string get_string(std::string_view path, std::string_view fallback) const override {
      const Json* j = find(path);
      // A missing path and a value of another type both give the fallback.
      return j && j->is_string() ? j->get<std::string>() : std::string(fallback);
    }
    std::vector<std::string> get_strings(std::string_view path) const override {
      std::vector<std::string> out;
      if (const Json* j = find(path); j && j->is_array())
        for (const auto& e : *j)
          if (e.is_string()) out.push_back(e.get<std::string>());
      return out;
    }

   private:
    // Walks the deployment JSON one dotted key at a time. "ads.interstitial_placement" looks up
    // "ads", sets start to 4, then looks up the rest and stops as no dot is left. A missing key or
    // a non-object on the way gives null. The result points into the engine's game data.
    const Json* find(std::string_view path) const {
      const Json* j = &e_.game_.deployment;
      size_t start = 0;
      // The <= lets an empty path or a trailing dot look up the empty key instead of passing as a
      // match for the parent.
      while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string key(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
        if (!j->is_object() || !j->contains(key)) return nullptr;
        j = &(*j)[key];
        if (dot == std::string_view::npos) break;
        start = dot + 1;
      }
      return j;
    }
    Engine& e_;
  };

  class AudioImpl final : public AudioOutput {
   public:
    explicit AudioImpl(Engine& e) : e_(e) {}
    // The source does not say whose it is, so the owner is found by comparing addresses over the
    // whole world. A source that belongs to no visited object leaves no record and calls no hook.
    void play(AudioSource& source) override {
      e_.world_.for_each_object([&](SceneObject o) {
        if (o.part<AudioSource>() == &source) {
          const ObjectRecord* r = e_.world_.record(o);
          e_.played_.push_back({r->id, r->name, r->tag});
          if (e_.audio_hook_) e_.audio_hook_(o);
        }
      });
    }

   private:
    Engine& e_;
  };

  Engine& e_;
  TimeImpl time_;
  ScenesImpl scenes_;
  RenderingImpl rendering_;
  DeploymentImpl deployment_;
  AudioImpl audio_;
};

// The initialisers build on each other: the devices take their time from impl_, the ad placement
// is read through it from game_, and the world is given it as its services. Physics needs the
// finished world and so waits for the body.
Engine::Engine(const TypeRegistry& types, GameData game, PlatformParts parts, EngineConfig config)
    : types_(types),
      game_(std::move(game)),
      parts_(std::move(parts)),
      config_(config),
      impl_(std::make_unique<Impl>(*this)),
      devices_(std::make_unique<Devices>(impl_->time(), log_,
                                         [this](std::function<void()> e) { post_platform_event(std::move(e)); })),
      ads_(std::make_unique<AdsSdk>(parts_.ads, impl_->deployment().get_string("ads.interstitial_placement"))),
      android_(std::make_unique<SimulatedAndroid>(parts_.phone)),
      browser_(std::make_unique<EngineBrowser>(parts_.browser, log_)),
      world_(*impl_, WorldHooks{[this](std::string_view w) { log_.warning(w); },
                                [this](std::string_view e) { log_.error(e); }}),
      builder_(world_, types_,
               BuilderHooks{[this](const std::string& s) { request_load({s, -1}); }, impl_->audio_output(),
                            &run_materials_, config.parts}),
      quality_(config.quality) {
  // Said before the store opens, so its complaints reach whoever watches.
  log_.echo = config_.echo_log;
  // A store passed in ready-made wins; the factory is used only when there is none.
  if (!parts_.store && parts_.make_store) parts_.store = parts_.make_store(log_);
  devices_->input.set_touch_screen(parts_.phone.has_value());
  impl_->physics_ = std::make_unique<BulletPhysics>(world_);
  set_physics_step([this](float dt) { impl_->bullet().step(dt); });
}

Engine::~Engine() {
  // The scene goes first, while the services, devices and physics its components may reach still
  // exist.
  world_.clear();
  // The store's own destructor is the orderly quit: it flushes, and may log,
  // so it goes while the log is still there.
  parts_.store.reset();
}

Services& Engine::services() { return *impl_; }

int Engine::scene_index() const { return game_.index_of(scene_name_); }

// Every request is kept for take_load_requests, but only the latest one is carried out: asking for
// A and then B within one step loads B.
void Engine::request_load(LoadRequest r) {
  load_requests_.push_back(r);
  pending_load_ = std::move(r);
}

// Swaps in a scene, or returns why it could not. The failure's flag is false when the name is not
// in the build and true when its file could not be read or built; in both cases the old scene
// keeps running.
std::optional<Engine::LoadFailure> Engine::load_scene_now(const std::string& name) {
  auto it = game_.scene_files.find(name);
  if (it == game_.scene_files.end() || game_.index_of(name) < 0)
    return LoadFailure{"no scene named \"" + name + "\" in the build", false};
  LoadedScene loaded;
  try {
    loaded = builder_.build_scene(read_json_file(it->second), it->second, game_.prefab_dir);
  } catch (const std::exception& e) {
    world_.discard_staged();
    return LoadFailure{e.what(), true};
  }
  world_.clear();
  impl_->bullet().reset();
  scene_ = std::move(loaded);
  scene_name_ = name;
  sky_ = scene_.sky;
  // Time left over from the old scene must not cause a physics step in the new one. game_time_ and
  // frame_count_ run on across loads.
  accumulator_ = 0;
  world_.set_clock(game_time_, frame_count_);
  world_.commit_staged(scene_.roots);
  return std::nullopt;
}

// A trial build: the scene is staged, its errors are gathered and the result is thrown away, so
// the running scene is not replaced. A LoadError that stops the build joins the list; other
// exceptions pass on after the same cleanup. The file is read before collecting starts, so a
// failure there leaves nothing to undo.
std::vector<FoundError> Engine::check_scene(const std::string& name) {
  std::vector<FoundError> errors;
  const auto it = game_.scene_files.find(name);
  if (it == game_.scene_files.end()) throw LoadError("no scene named \"" + name + "\" in the build");
  Json file = read_json_file(it->second);
  builder_.collect_errors(&errors);
  try {
    builder_.build_scene(std::move(file), it->second, game_.prefab_dir);
  } catch (const LoadError& e) {
    errors.push_back({e.what(), it->second, {}});
  } catch (...) {
    builder_.collect_errors(nullptr);
    world_.discard_staged();
    throw;
  }
  // The builder holds a pointer to the local vector, so it must be taken back before this function
  // is left.
  builder_.collect_errors(nullptr);
  world_.discard_staged();
  return errors;
}

void Engine::apply_pending_load() {
  if (!pending_load_) return;
  const LoadRequest r = *pending_load_;
  // Cleared before loading, so that a request made while the new scene comes up survives until the
  // next end_step.
  pending_load_.reset();
  std::string name = r.name;
  if (r.by_index()) {
    if (r.index < 0 || r.index >= static_cast<int>(game_.build.size())) {
      load_error_ = LoadFailure{"no scene with build index " + std::to_string(r.index), false};
      log_.error(load_error_->message);
      return;
    }
    name = game_.build[r.index];
  }
  if (auto err = load_scene_now(name)) {
    log_.error(err->message);
    // Moved only after the message has been logged; it waits here for take_load_error, and a later
    // failure overwrites it.
    load_error_ = std::move(err);
  }
}

// Closes a frame and also a successful click, so a load asked for by a button happens at once.
// Removals are carried out in the old scene before a load can replace it.
void Engine::end_step() {
  world_.process_removals();
  apply_pending_load();
}

void Engine::post_platform_event(std::function<void()> event) { platform_events_.push_back(std::move(event)); }

void Engine::run_frame() {
  ++frame_count_;
  if (frame_hook_) frame_hook_(config_.frame);
  ads_->advance(config_.frame);
  // The scale is read after the frame hook and the ads, so a change they make counts in this very
  // frame. Those two get the unscaled frame length and keep running while the game is paused.
  const double dt = config_.frame * static_cast<double>(time_scale_);
  game_time_ += dt;
  delta_time_ = static_cast<float>(dt);
  world_.set_clock(game_time_, frame_count_);

  world_.start_pending();

  accumulator_ += dt;
  int steps = 0;
  // Whole steps are taken and the rest is carried over: frames of 0.05 s with a fixed step of 0.02
  // s run two steps, then three. The 1e-9 absorbs rounding: ten frames of 0.1 sum to just under
  // 1.0 yet still earn a step of 1.0. A fixed step of zero or less turns physics off.
  while (config_.fixed > 0 && accumulator_ + 1e-9 >= config_.fixed) {
    if (steps == kMaxPhysicsSteps) {
      // A runaway time scale must not hang the game: the rest is let go.
      log_.warning("physics: a frame of " + fmt_number(dt) + " s of game time needs more than " +
                   std::to_string(kMaxPhysicsSteps) + " steps; the remaining " + fmt_number(accumulator_) +
                   " s are dropped");
      accumulator_ = 0;
      break;
    }
    ++steps;
    accumulator_ -= config_.fixed;
    // Set around both the components' step and the physics step, so delta_time gives the fixed
    // step in each.
    in_physics_ = true;
    world_.run_physics_step();
    if (physics_step_) physics_step_(static_cast<float>(config_.fixed));
    in_physics_ = false;
  }

  ads_->deliver_queued();
  // Events queued by handlers of this very delivery wait for the next frame.
  delivering_.swap(platform_events_);
  for (auto& e : delivering_) e();
  delivering_.clear();

  world_.run_frame_routines();
  // The scale is read afresh here, so a pause set earlier in this frame already counts for the
  // timers.
  world_.run_timers(time_scale_ > 0);
  end_step();
}

// These three hand over what has gathered since the last call and leave the member empty, so each
// result is seen once.
std::optional<Engine::LoadFailure> Engine::take_load_error() { return std::exchange(load_error_, std::nullopt); }
std::vector<LoadRequest> Engine::take_load_requests() { return std::exchange(load_requests_, {}); }
std::vector<Engine::Played> Engine::take_played() { return std::exchange(played_, {}); }

}  // namespace zd
