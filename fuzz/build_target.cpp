// A build.json: the scene list and deployment configuration of a game folder.
#include "common.hpp"
#include "targets.hpp"

#include "engine/game_data.hpp"

namespace zd::fuzz {

int build(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    const auto d = scratch() / "build-game";
    std::filesystem::create_directories(d / "scenes");
    std::filesystem::create_directories(d / "prefabs");
    for (const char* name : {"maine menu", "garage", "level1"})
      write_file(d / "scenes" / (std::string(name) + ".json"), R"({"objects": []})");
    return d;
  }();
  write_file(dir / "build.json", std::string_view(reinterpret_cast<const char*>(data), size));
  run_expecting<LoadError>([&] {
    const GameData g = GameData::load(dir);
    // Whatever loaded names files inside the folder.
    for (const auto& [name, file] : g.scene_files)
      if (file.parent_path() != dir / "scenes") std::abort();
  });
  return 0;
}

}  // namespace zd::fuzz
