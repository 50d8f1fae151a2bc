/*
 * Reads and checks the description of a game folder. GameData::load parses build.json, stops at
 * the first problem with a LoadError that starts with the file's path, and otherwise returns the
 * scene list, the first scene and the deployment object. Scene names go through data_name_problem
 * before they become paths, and index_of gives the build position that other code uses as a
 * scene's index.
 */
#include "engine/game_data.hpp"

#include "engine/data_limits.hpp"
#include "engine/json_limits.hpp"

namespace zd {

Json read_json_file(const std::filesystem::path& file) {
  return parse_json_bounded(read_text_file(file), file.string());
}

std::optional<std::string> data_name_problem(std::string_view name) {
  if (name.empty()) return "an empty name";
  if (name.size() > kMaxDataName)
    return "a name of " + std::to_string(name.size()) + " bytes (at most " + std::to_string(kMaxDataName) + ")";
  if (name == "." || name == "..") return "a name that leaves its folder";
  // A NUL is refused too, since the system would see the path end there.
  for (const char c : name)
    if (c == '/' || c == '\\' || c == '\0') return "a name that leaves its folder (it holds a path separator)";
  return std::nullopt;
}

bool file_exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

// Only an object over an object merges; any other pair, lists and null included, is replaced
// whole. {"a":{"x":1},"b":[1,2]} patched with {"a":{"y":2},"b":[3]} becomes
// {"a":{"x":1,"y":2},"b":[3]}.
void merge_json(Json& base, const Json& patch) {
  if (!base.is_object() || !patch.is_object()) {
    base = patch;
    return;
  }
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    if (base.contains(it.key()) && base[it.key()].is_object() && it.value().is_object())
      merge_json(base[it.key()], it.value());
    else
      base[it.key()] = it.value();
  }
}

GameData GameData::load(const std::filesystem::path& dir) {
  GameData g;
  g.dir = dir;
  g.prefab_dir = dir / "prefabs";
  const auto build_file = dir / "build.json";
  const Json j = read_json_file(build_file);
  const std::string where = build_file.string() + ": ";
  if (!j.is_object()) throw LoadError(where + "expected an object");
  // A misspelt member fails here instead of being silently passed over.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "scenes" && it.key() != "first" && it.key() != "deployment")
      throw LoadError(where + "unknown member " + quoted_name(it.key()));
  if (!j.contains("scenes") || !j["scenes"].is_array())
    throw LoadError(where + "\"scenes\" must be a list of scene names");
  for (const auto& s : j["scenes"]) {
    if (!s.is_string()) throw LoadError(where + "\"scenes\": every entry must be a scene name");
    const std::string name = s.get<std::string>();
    if (auto problem = data_name_problem(name))
      throw LoadError(where + "\"scenes\": scene " + quoted_name(name) + ": " + *problem);
    const auto file = dir / "scenes" / (name + ".json");
    if (!file_exists(file)) throw LoadError(where + "scene " + quoted_name(name) + " has no file " + file.string());
    // A name listed twice takes two build positions but one scene_files entry, and index_of
    // answers the first position.
    g.build.push_back(name);
    g.scene_files[name] = file;
  }
  if (j.contains("first")) {
    if (!j["first"].is_string()) throw LoadError(where + "\"first\" must be a scene name");
    g.first = j["first"].get<std::string>();
    // Needs the finished build list, so "first" is read after the scenes.
    if (g.index_of(g.first) < 0)
      throw LoadError(where + "\"first\" names no scene of the build: " + quoted_name(g.first));
  } else if (!g.build.empty()) {
    // With an empty scene list and no "first", the first scene stays an empty string.
    g.first = g.build.front();
  }
  if (j.contains("deployment")) {
    if (!j["deployment"].is_object()) throw LoadError(where + "\"deployment\" must be an object");
    g.deployment = j["deployment"];
  }
  return g;
}

int GameData::index_of(std::string_view scene) const {
  for (size_t i = 0; i < build.size(); ++i)
    if (build[i] == scene) return static_cast<int>(i);
  return -1;
}

}  // namespace zd
