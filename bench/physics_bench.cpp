// One physics step of a level-sized scene: 260 boxes of scenery, 20 cars on
// kinematic bodies that move every step, 20 trigger zones along their way.
// Also a ray cast through the whole scene and one character move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

#include "engine/bullet_physics.hpp"
#include "engine/culture.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"
#include "engine/null_store.hpp"

namespace zd {
namespace {

// Counts what a zone hears, so the events reach a component as in a game.
class ZoneCounter : public Component {
 public:
  // Enter, stay and exit count alike: one enter, two stays and one exit add four.
  int heard = 0;
  static void describe(TypeBuilder<ZoneCounter>&) {}
  void on_trigger_enter(SceneObject) override { ++heard; }
  void on_trigger_stay(SceneObject) override { ++heard; }
  void on_trigger_exit(SceneObject) override { ++heard; }
};

// The merge works on top-level keys, so a `position` or `name` inside `extra` would replace the
// one given here.
Json box_object(const std::string& name, float x, float y, float z, Json extra) {
  Json o = {{"name", name}, {"position", {x, y, z}}};
  o.update(extra);
  return o;
}

// Builds the scene as a game folder, loads it through the engine and keeps handles to what the
// benchmarks move. After the one frame run here, the benchmarks call the physics directly and run
// no more engine frames.
struct Level {
  Level() {
    types.add<ZoneCounter>("ZoneCounter");
    dir = std::filesystem::temp_directory_path() / ("zd-physics-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    Json list = Json::array();
    // One unit thick and centred at -0.5, so its top face lies at height 0, where the props and
    // cars stand.
    list.push_back(box_object("road", 0, -0.5f, 0, {{"collider", {{"shape", "box"}, {"size", {200, 1, 200}}}}}));
    // With the road this makes 260 pieces of scenery. Props stand 10 apart in rows of 20: number
    // 45 is at x = 5 * 10 - 95 = -45 and z = 2 * 10 - 65 = -45. The last row ends at z = 55, clear
    // of the cars.
    for (int i = 0; i < 259; ++i)
      list.push_back(box_object("prop" + std::to_string(i), static_cast<float>(i % 20) * 10 - 95, 1,
                                static_cast<float>(i / 20) * 10 - 65,
                                {{"collider", {{"shape", "box"}, {"size", {2, 2, 2}}}}}));
    // Each car shares its x with one zone. The zone covers z from 72 to 78, and the car, 4 long
    // and centred at 70, reaches from 68 to 72, so it starts right at the zone's edge.
    for (int i = 0; i < 20; ++i) {
      list.push_back(box_object("zone" + std::to_string(i), static_cast<float>(i) * 10 - 95, 1, 75,
                                {{"collider", {{"shape", "box"}, {"size", {6, 2, 6}}, {"trigger", true}}},
                                 {"components", {{{"type", "ZoneCounter"}}}}}));
      list.push_back(box_object("car" + std::to_string(i), static_cast<float>(i) * 10 - 95, 0.5f, 70,
                                {{"tag", "Player"},
                                 {"collider", {{"shape", "box"}, {"size", {2, 1, 4}}}},
                                 {"body", {{"kinematic", true}}}}));
    }
    // At x = 0 the hero stands between the zones centred at -5 and 5, which begin 2 units to
    // either side. Its feet are 0.01 above the road.
    list.push_back(box_object("hero", 0, 0.01f, 80,
                              {{"mover", {{"radius", 0.5f}, {"height", 2}, {"center", {0, 1, 0}}}}}));
    std::ofstream(dir / "scenes" / "level.json") << Json{{"objects", list}}.dump();
    std::ofstream(dir / "build.json") << R"({"scenes": ["level"]})";
    PlatformParts parts;
    parts.store = std::make_unique<NullStore>();
    parts.clock = std::make_unique<ScriptedClock>(LocalDateTime{kUnixEpochTicks, 0});
    parts.random = std::make_unique<ScriptableRandom>(1u);
    parts.culture = std::make_unique<IcuCulture>("en-US");
    engine = std::make_unique<Engine>(types, GameData::load(dir), std::move(parts));
    if (auto err = engine->load_scene_now("level")) throw std::runtime_error(err->message);
    engine->run_frame();
    // The reference cast throws if the engine runs on another physics implementation, so the
    // pointer is never null after construction.
    physics = &dynamic_cast<BulletPhysics&>(engine->services().physics());
    const auto& ids = engine->scene_context()->ids;
    for (int i = 0; i < 20; ++i) cars.push_back(ids.at("car" + std::to_string(i)));
    hero = ids.at("hero");
  }
  ~Level() {
    engine.reset();
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  TypeRegistry types;
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  // Borrowed from the engine and valid only as long as it lives.
  BulletPhysics* physics = nullptr;
  std::vector<SceneObject> cars;
  SceneObject hero;
};

// The cars swing between z = 64 and z = 76, one cycle taking about 126 steps. A car's front is at
// z + 2 and its zone begins at 72, so it is inside for the half of the cycle where z is above 70
// and clear of it for the other half.
void BM_PhysicsStepWithMovingCars(benchmark::State& state) {
  Level level;
  int tick = 0;
  for (auto _ : state) {
    // The cars drive back and forth through their zones, so overlaps begin
    // and end as the steps go by.
    const float z = 70 + 6 * std::sin(static_cast<float>(++tick) * 0.05f);
    for (const SceneObject& car : level.cars) car.set_position({car.position().x, 0.5f, z});
    level.physics->step(0.02f);
  }
  state.counters["colliders"] = static_cast<double>(level.physics->object_count());
}
BENCHMARK(BM_PhysicsStepWithMovingCars);

// The same scene with the cars left where they were loaded, so the gap to the moving version is
// the price of the movement and the overlaps it changes.
void BM_PhysicsStepAtRest(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.physics->step(0.02f);
}
BENCHMARK(BM_PhysicsStepAtRest);

void BM_RayCastAllAcrossTheLevel(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    // The ray runs at the height and z of the first row of props, so it passes through the middle
    // of 20 boxes and above the road.
    auto hits = level.physics->raycast_all({-100, 1, -65}, {1, 0, 0}, kUnlimited, kDefaultLayers);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_RayCastAllAcrossTheLevel);

void BM_CharacterMove(benchmark::State& state) {
  Level level;
  float sign = 1;
  for (auto _ : state) {
    // Alternating the direction keeps the hero around its starting point however many iterations
    // run. The small downward part presses it onto the road on each move.
    sign = -sign;
    benchmark::DoNotOptimize(level.physics->move(level.hero, {0, -0.05f, 0.06f * sign}, {}));
  }
}
BENCHMARK(BM_CharacterMove);

}  // namespace
}  // namespace zd
