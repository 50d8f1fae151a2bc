/*
 * Backs engine tests with a settings store held in a map and a game folder written to disk. A test
 * adds its scenes and prefabs first, then data() loads the folder, which goes away with the
 * TestGame. test_parts supplies the store, clock, random source and culture that go with it.
 */
#include "support/test_engine.hpp"

#include <fstream>
#include <random>

#include "engine/culture.hpp"
#include "engine/random.hpp"
#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"

namespace zd::testing {

int32_t MemoryStore::get_int(std::string_view key, int32_t fallback) {
  auto it = values_.find(key);
  // A key that holds the other type reads as missing, so the caller gets its fallback; get_string
  // does the same.
  if (it == values_.end() || !std::holds_alternative<int32_t>(it->second)) return fallback;
  return std::get<int32_t>(it->second);
}
void MemoryStore::set_int(std::string_view key, int32_t value) { values_[std::string(key)] = value; }
std::string MemoryStore::get_string(std::string_view key, std::string_view fallback) {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
  return std::get<std::string>(it->second);
}
void MemoryStore::set_string(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

TestGame::TestGame() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("zd-test-game-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_ / "scenes");
  std::filesystem::create_directories(dir_ / "prefabs");
}

TestGame::~TestGame() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TestGame::add_scene(const std::string& name, const Json& scene) {
  std::ofstream(dir_ / "scenes" / (name + ".json")) << scene.dump(1);
  // Adding a scene again replaces its file but keeps its first place in the list, with no
  // duplicate entry in build.json.
  if (std::find(scenes_.begin(), scenes_.end(), name) == scenes_.end()) scenes_.push_back(name);
  std::ofstream(dir_ / "build.json") << Json{{"scenes", scenes_}}.dump(1);
}

void TestGame::add_prefab(const std::string& name, const Json& object) {
  std::ofstream(dir_ / "prefabs" / (name + ".json")) << object.dump(1);
}

GameData TestGame::data() const { return GameData::load(dir_); }

PlatformParts test_parts(MemoryStore** store_out) {
  PlatformParts p;
  auto store = std::make_unique<MemoryStore>();
  // The caller's pointer is taken before ownership moves into the parts, and is valid only as long
  // as the store lives there.
  if (store_out) *store_out = store.get();
  p.store = std::move(store);
  // Time starts at the Unix epoch with no zone offset and the random seed is fixed, so runs start
  // alike.
  p.clock = std::make_unique<ScriptedClock>(LocalDateTime{kUnixEpochTicks, 0});
  p.random = std::make_unique<ScriptableRandom>(1u);
  p.culture = std::make_unique<IcuCulture>("en-US");
  return p;
}

}  // namespace zd::testing
