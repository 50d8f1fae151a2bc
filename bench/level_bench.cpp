// The game's own driving levels as shipped, played for three minutes of game
// time (9,000 frames of 0.02 s, traffic included), once with the car
// standing at its start and once driven by the autopilot through the
// player's controls, each measured against loading the same level and
// running no frame in the same run: the difference is what three minutes
// of play cost.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/autopilot_seat.hpp"
#include "app/components.hpp"
#include "drive/CarDrive.hpp"
#include "engine/culture.hpp"
#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "engine/null_store.hpp"
#include "engine/random.hpp"
#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"

namespace zd {
namespace {

constexpr int kThreeMinutes = 9000;

const TypeRegistry& game_types() {
  static const TypeRegistry types = [] {
    TypeRegistry t;
    register_all_components(t);
    return t;
  }();
  return types;
}

const GameData& shipped_game() {
  static const GameData game = GameData::load(ZD_GAME_DIR);
  return game;
}

std::unique_ptr<Engine> load_level(const std::string& scene) {
  PlatformParts parts;
  parts.store = std::make_unique<NullStore>();
  parts.clock = std::make_unique<ScriptedClock>(LocalDateTime{kUnixEpochTicks, 0});
  parts.random = std::make_unique<ScriptableRandom>(1u);
  parts.culture = std::make_unique<IcuCulture>("en-US");
  auto engine = std::make_unique<Engine>(game_types(), shipped_game(), std::move(parts));
  if (auto err = engine->load_scene_now(scene)) throw std::runtime_error(err->message);
  return engine;
}

void BM_LevelLoadOnly(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    auto engine = load_level(scene);
    benchmark::DoNotOptimize(engine.get());
  }
  state.SetLabel(scene);
}

void BM_LevelThreeMinutesStill(benchmark::State& state, const std::string& scene) {
  std::string ended_in;
  for (auto _ : state) {
    auto engine = load_level(scene);
    for (int i = 0; i < kThreeMinutes; ++i) engine->run_frame();
    ended_in = engine->scene_name();
  }
  // A level that loads another scene on its own would measure that scene.
  if (ended_in != scene) state.SkipWithError(("the level went on to " + ended_in).c_str());
  state.SetLabel(scene);
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool shown(const Engine& engine, const std::string& id) {
  const auto& ids = engine.scene_context()->ids;
  const auto it = ids.find(id);
  return it != ids.end() && it->second.active_in_hierarchy();
}

// The same three minutes with the autopilot at the wheel, as `zolmandrive
// autoplay` drives: it follows the level's driving line through its
// checkpoints, detours for coins and keeps clear of traffic, setting only
// the player's controls. A level it finishes sooner ends there; the
// counters say how far it got (frames run and the game time they made,
// which a slow-motion zone stretches, metres driven, waypoints of the
// driving line reached of all there are, whether it finished) and how much
// of the time the autopilot itself took to look and decide (`pilot_ms`, CPU
// time of the last repetition).
void BM_LevelThreeMinutesAutopilot(benchmark::State& state, const std::string& scene) {
  std::string ended_in;
  float travelled = 0;
  int frames = 0, reached = 0, waypoints = 0, resets = 0;
  bool finished = false;
  double pilot_ms = 0, game_s = 0;
  for (auto _ : state) {
    auto engine = load_level(scene);
    AutopilotSeat seat(*engine);
    travelled = 0;
    pilot_ms = 0;
    finished = false;
    Vec3 last;
    bool placed = false;
    int32_t car_resets = 0;
    for (frames = 0; frames < kThreeMinutes; ++frames) {
      if (shown(*engine, "finish-screen")) {
        finished = true;
        break;
      }
      if (shown(*engine, "gameover-screen") || shown(*engine, "crash-screen")) break;
      const double before = thread_cpu_ms();
      const auto cannot = seat.drive();
      pilot_ms += thread_cpu_ms() - before;
      if (cannot) {
        state.SkipWithError(cannot->c_str());
        return;
      }
      // Distance along the way, not the jump of a car put back on the road.
      const Vec3 here = seat.car().position();
      if (placed && seat.car_drive()->Resets() == car_resets) travelled += distance(here, last);
      car_resets = seat.car_drive()->Resets();
      last = here;
      placed = true;
      engine->run_frame();
    }
    ended_in = engine->scene_name();
    game_s = engine->game_time();
    reached = static_cast<int>(seat.pilot() ? seat.pilot()->target() : 0);
    waypoints = static_cast<int>(seat.pilot() ? seat.pilot()->path().size() : 0);
    resets = seat.rejoins();
  }
  if (ended_in != scene) state.SkipWithError(("the level went on to " + ended_in).c_str());
  state.counters["frames"] = frames;
  state.counters["metres"] = travelled;
  state.counters["waypoint"] = reached;
  state.counters["of"] = waypoints;
  state.counters["resets"] = resets;
  state.counters["finished"] = finished;
  state.counters["pilot_ms"] = pilot_ms;
  state.counters["game_s"] = game_s;
  state.SetLabel(scene);
}

BENCHMARK_CAPTURE(BM_LevelLoadOnly, level1, std::string("level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesStill, level1, std::string("level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesAutopilot, level1, std::string("level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoadOnly, level2, std::string("level2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesStill, level2, std::string("level2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesAutopilot, level2, std::string("level2"))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zd
