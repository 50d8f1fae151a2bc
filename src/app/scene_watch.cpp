/*
 * Finds the files a scene is built from and reloads the scene when one of them changes.
 * SceneReloader::poll() drives it: scene_sources() follows prefab names from file to file,
 * FileWatch compares time and size stamps, and the engine loads the scene again on a difference.
 * The list is rebuilt after each reload attempt.
 */
#include "app/scene_watch.hpp"

#include <algorithm>
#include <set>

namespace zd {

namespace fs = std::filesystem;

namespace {
void prefab_names(const Json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "prefab" && it.value().is_string()) out.push_back(it.value().get<std::string>());
      else prefab_names(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) prefab_names(e, out);
  }
}
}  // namespace

std::vector<fs::path> scene_sources(const GameData& data, const std::string& scene) {
  std::vector<fs::path> out;
  auto it = data.scene_files.find(scene);
  if (it == data.scene_files.end()) return out;
  std::vector<fs::path> todo{it->second};
  std::set<fs::path> seen;
  while (!todo.empty()) {
    const fs::path file = todo.back();
    todo.pop_back();
    // Prefabs that name each other, or one named twice, are read once; without this a cycle would
    // never end.
    if (!seen.insert(file).second) continue;
    out.push_back(file);
    std::vector<std::string> names;
    try {
      prefab_names(read_json_file(file), names);
    } catch (const std::exception&) {
      // A broken file is still watched: fixing it is the change to see.
      continue;
    }
    for (const auto& n : names)
      if (!data.prefab_dir.empty() && !data_name_problem(n)) todo.push_back(data.prefab_dir / (n + ".json"));
  }
  return out;
}

FileWatch::Stamp FileWatch::stamp_of(const fs::path& file) {
  Stamp s;
  std::error_code ec;
  s.time = fs::last_write_time(file, ec);
  // Any failure gives the default stamp, so a file that stays missing counts as unchanged.
  if (ec) return {};
  s.size = fs::file_size(file, ec);
  s.there = !ec;
  return s;
}

void FileWatch::watch(std::vector<fs::path> files) {
  files_ = std::move(files);
  stamps_.clear();
  for (const auto& f : files_) stamps_[f] = stamp_of(f);
}

bool FileWatch::changed() {
  bool any = false;
  // No early exit: all stamps must be renewed, or a second edited file would be reported again at
  // the next look.
  for (const auto& f : files_) {
    const Stamp now = stamp_of(f);
    if (!(stamps_[f] == now)) any = true;
    stamps_[f] = now;
  }
  return any;
}

std::optional<std::string> SceneReloader::poll(Engine& engine, double now) {
  if (now - last_ < interval_) return std::nullopt;
  last_ = now;
  const std::string scene = engine.scene_name();
  if (scene != scene_) {
    // A scene the game moved to is watched from as it is now.
    scene_ = scene;
    watch_.watch(scene_sources(engine.game(), scene));
    return std::nullopt;
  }
  if (scene.empty() || !watch_.changed()) return std::nullopt;
  // The files a prefab edit brings in or drops are watched from now on.
  const auto failure = engine.load_scene_now(scene);
  // Done after a failed load too. The broken state becomes the baseline, so the message is not
  // repeated until a file changes again.
  watch_.watch(scene_sources(engine.game(), scene));
  if (failure) return "the edit of " + scene + " does not load, the old scene stays: " + failure->message;
  return "reloaded " + scene;
}

}  // namespace zd
