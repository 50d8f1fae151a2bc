// A scene file as a level designer or a damaged download might leave it:
// loaded into a fresh engine, then a few frames run.
#include "common.hpp"
#include "targets.hpp"

#include "app/components.hpp"
#include "engine/culture.hpp"
#include "engine/engine.hpp"
#include "engine/null_store.hpp"
#include "engine/random.hpp"
#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"

namespace zd::fuzz {
namespace {

// A game folder with the game's own prefabs, so scenes may copy them.
const std::filesystem::path& scene_game() {
  static const std::filesystem::path dir = [] {
    const auto d = scratch() / "scene-game";
    std::filesystem::create_directories(d / "scenes");
    std::error_code ignored;
    std::filesystem::copy(std::filesystem::path(ZD_GAME_DIR) / "prefabs", d / "prefabs",
                          std::filesystem::copy_options::recursive, ignored);
    write_file(d / "build.json", R"({"scenes": ["s", "other"]})");
    write_file(d / "scenes" / "other.json", R"({"objects": [{"name": "other"}]})");
    return d;
  }();
  return dir;
}

const TypeRegistry& types() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    register_all_components(r);
    return r;
  }();
  return registry;
}

}  // namespace

int scene(const uint8_t* data, size_t size) {
  const auto& dir = scene_game();
  write_file(dir / "scenes" / "s.json", std::string_view(reinterpret_cast<const char*>(data), size));
  run_expecting<LoadError>([&] {
    PlatformParts parts;
    parts.store = std::make_unique<NullStore>();
    parts.clock = std::make_unique<ScriptedClock>(LocalDateTime{kUnixEpochTicks, 0});
    parts.random = std::make_unique<ScriptableRandom>(1u);
    parts.culture = std::make_unique<IcuCulture>("en-US");
    Engine engine(types(), GameData::load(dir), std::move(parts));
    if (engine.load_scene_now("s")) return;
    for (int i = 0; i < 5; ++i) engine.run_frame();
  });
  return 0;
}

}  // namespace zd::fuzz
