#pragma once
// An engine on a game folder written by the test, with in-memory platform
// parts, for tests that drive components frame by frame.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/engine.hpp"

namespace zd::testing {

class MemoryStore final : public SettingsStore {
 public:
  int32_t get_int(std::string_view key, int32_t fallback) override;
  void set_int(std::string_view key, int32_t value) override;
  std::string get_string(std::string_view key, std::string_view fallback) override;
  void set_string(std::string_view key, std::string_view value) override;
  void flush() override { ++flushes; }
  std::vector<Entry> entries() const override { return {values_.begin(), values_.end()}; }
  int flushes = 0;

 private:
  std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values_;
};

// A scratch game folder: scenes are written as files, build.json lists them.
class TestGame {
 public:
  TestGame();
  ~TestGame();
  void add_scene(const std::string& name, const Json& scene);
  void add_prefab(const std::string& name, const Json& object);
  GameData data() const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::vector<std::string> scenes_;
};

// Platform parts with a memory store, a fixed clock and culture "en-US".
PlatformParts test_parts(MemoryStore** store_out = nullptr);

}  // namespace zd::testing
