// The engine's own cost: one frame of a scene of 1,000 and of 10,000
// components against a plain loop over the same objects, and a scene load
// against parsing alone.
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/culture.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"
#include "engine/null_store.hpp"

namespace zd {
namespace {

// The component under load. Its frame routine is a single multiply and add, so the time of a frame
// with many spinners is mostly the cost of reaching them.
class Spinner : public Component {
 public:
  float angle = 0;
  float speed = 90;
  std::string label;
  // Fixture writes `speed` and `label` into the scene file under these names, so a rename here has
  // to be made there too.
  static void describe(TypeBuilder<Spinner>& t) {
    t.field("angle", &Spinner::angle);
    t.field("speed", &Spinner::speed);
    t.field("label", &Spinner::label);
  }
  void on_frame() override { angle += speed * services().time().delta_time(); }
};

// Writes a small game folder to disk and loads it through the engine, as a real game would be. The
// folder's name holds only the process id, so two fixtures must not be alive at once in one
// process: they would share the files, and the first one destroyed would delete them for both.
struct Fixture {
  explicit Fixture(int objects) {
    types.add<Spinner>("Spinner");
    dir = std::filesystem::temp_directory_path() / ("zd-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    Json list = Json::array();
    // Speeds run from 45 to 134 and then repeat: object 100 gets 45 + 100 % 90 = 55.
    for (int i = 0; i < objects; ++i)
      list.push_back({{"name", "spinner" + std::to_string(i)},
                      {"position", {i, 0, 0}},
                      {"rect", {{"size", {100, 40}}, {"pivot", {0.5, 0.5}}}},
                      {"text", "label"},
                      {"components", {{{"type", "Spinner"}, {"fields", {{"speed", 45 + i % 90}, {"label", "s"}}}}}}});
    scene_file = dir / "scenes" / "big.json";
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the game data is loaded.
    std::ofstream(scene_file) << Json{{"objects", list}}.dump();
    std::ofstream(dir / "build.json") << R"({"scenes": ["big"]})";
    PlatformParts parts;
    parts.store = std::make_unique<NullStore>();
    parts.clock = std::make_unique<ScriptedClock>(LocalDateTime{kUnixEpochTicks, 0});
    parts.random = std::make_unique<ScriptableRandom>(1u);
    parts.culture = std::make_unique<IcuCulture>("en-US");
    engine = std::make_unique<Engine>(types, GameData::load(dir), std::move(parts));
    if (auto err = engine->load_scene_now("big")) throw std::runtime_error(err->message);
    engine->run_frame();  // starts every component
  }
  ~Fixture() {
    // The engine goes before the folder it was loaded from. The registry is declared ahead of the
    // engine, so it outlives it in either case.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  TypeRegistry types;
  std::filesystem::path dir, scene_file;
  std::unique_ptr<Engine> engine;
};

// Items are component frames, so the rates for 1,000 and 10,000 components can be compared with
// each other and with `plain_loop`.
void engine_frame(benchmark::State& state, int components) {
  Fixture f(components);
  for (auto _ : state) f.engine->run_frame();
  state.SetItemsProcessed(state.iterations() * components);
}
void BM_EngineFrame1000Components(benchmark::State& state) { engine_frame(state, 1000); }
void BM_EngineFrame10000Components(benchmark::State& state) { engine_frame(state, 10000); }
BENCHMARK(BM_EngineFrame1000Components);
BENCHMARK(BM_EngineFrame10000Components);

// The same routine called directly on the same components: the floor the
// engine's frame is measured against.
void plain_loop(benchmark::State& state, int components) {
  Fixture f(components);
  std::vector<Spinner*> spinners;
  // The unchecked cast holds because the fixture's scene gives its objects no component type but
  // Spinner. The list is gathered before the timed loop.
  for (Component* c : f.engine->world().live_components()) spinners.push_back(static_cast<Spinner*>(c));
  for (auto _ : state) {
    // The qualified name calls the routine without virtual dispatch, leaving that cost on the
    // engine's side of the comparison.
    for (Spinner* s : spinners) s->Spinner::on_frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * components);
}
void BM_PlainLoop1000Components(benchmark::State& state) { plain_loop(state, 1000); }
void BM_PlainLoop10000Components(benchmark::State& state) { plain_loop(state, 10000); }
BENCHMARK(BM_PlainLoop1000Components);
BENCHMARK(BM_PlainLoop10000Components);

void BM_SceneLoad500Objects(benchmark::State& state) {
  Fixture f(500);
  for (auto _ : state)
    if (auto err = f.engine->load_scene_now("big")) state.SkipWithError(err->message.c_str());
}
BENCHMARK(BM_SceneLoad500Objects)->Unit(benchmark::kMillisecond);

// Reads the very file the scene load starts from. The fixture's engine exists here but stays idle
// in the timed loop.
void BM_JsonParseOnly500Objects(benchmark::State& state) {
  Fixture f(500);
  for (auto _ : state) benchmark::DoNotOptimize(read_json_file(f.scene_file));
}
BENCHMARK(BM_JsonParseOnly500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zd
