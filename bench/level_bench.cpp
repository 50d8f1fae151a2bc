// The game's own driving levels as shipped, played for three minutes of game
// time (9,000 frames of 0.02 s, traffic included) with the car standing at
// its start, measured against loading the same level and running no frame
// in the same run: the difference is what three minutes of play cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/components.hpp"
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
// Where along the road (z) the scripted driver turns back toward the start.
constexpr float kTurnBackBehind = 10;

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

// The same three minutes with the car driven through the input service as a
// player would: full throttle up the road, then brake and reverse back down
// it, over and over, through its checkpoints, coins and zones. It turns back
// at `ahead`, short of the zone that slows the game down to a crawl: three
// minutes in slow motion would measure next to no driving.
void BM_LevelThreeMinutesDriven(benchmark::State& state, const std::string& scene, float ahead) {
  std::string ended_in;
  float travelled = 0;
  for (auto _ : state) {
    auto engine = load_level(scene);
    SimInput& input = engine->devices().input;
    float direction = 1;
    travelled = 0;
    Vec3 last;
    bool placed = false;
    for (int i = 0; i < kThreeMinutes; ++i) {
      const SceneObject car = engine->services().scenes().find_with_tag("Player");
      if (car) {
        const Vec3 here = car.position();
        if (placed) travelled += distance(here, last);
        last = here;
        placed = true;
        if (here.z > ahead) direction = -1;
        if (here.z < kTurnBackBehind) direction = 1;
      }
      InputState drive;
      drive.axes["Vertical"] = direction;
      input.set_state(drive);
      engine->run_frame();
    }
    ended_in = engine->scene_name();
  }
  if (ended_in != scene) state.SkipWithError(("the level went on to " + ended_in).c_str());
  state.counters["metres"] = travelled;
  state.SetLabel(scene);
}

BENCHMARK_CAPTURE(BM_LevelLoadOnly, level1, std::string("level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesStill, level1, std::string("level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesDriven, level1, std::string("level1"), 110.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoadOnly, level2, std::string("level2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesStill, level2, std::string("level2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesDriven, level2, std::string("level2"), 260.0f)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zd
