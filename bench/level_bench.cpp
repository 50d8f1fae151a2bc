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

BENCHMARK_CAPTURE(BM_LevelLoadOnly, level1, std::string("level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesStill, level1, std::string("level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoadOnly, level2, std::string("level2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelThreeMinutesStill, level2, std::string("level2"))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zd
