#pragma once
// `play --watch`: the scene on screen is built again when one of its files
// changes on disk, so a designer sees an edit without leaving the level.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace zd {

// The files a scene is made of: its scene file and every prefab file it
// names, and those the prefabs name in turn. A file that cannot be read
// adds nothing but itself.
std::vector<std::filesystem::path> scene_sources(const GameData& data, const std::string& scene);

// What the files looked like at the last look: a change of time or size,
// or a file coming or going, is a change.
class FileWatch {
 public:
  // Starts over with these files as they are now.
  void watch(std::vector<std::filesystem::path> files);
  // True when a watched file differs from the last look; the look becomes
  // the new baseline either way.
  bool changed();
  const std::vector<std::filesystem::path>& files() const { return files_; }

 private:
  struct Stamp {
    bool there = false;
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stamp_of(const std::filesystem::path& file);
  std::vector<std::filesystem::path> files_;
  std::map<std::filesystem::path, Stamp> stamps_;
};

// Decides, once a frame, whether the current scene is built again. Looks
// at the disk at most once per `interval` seconds of real time.
class SceneReloader {
 public:
  explicit SceneReloader(double interval = 1.0) : interval_(interval) {}
  // Answers a line for the player ("reloaded level1", or why the edit did
  // not load, the old scene staying), or nothing when nothing happened.
  std::optional<std::string> poll(Engine& engine, double now_seconds);

 private:
  double interval_;
  double last_ = -1e300;
  std::string scene_;
  FileWatch watch_;
};

}  // namespace zd
