#pragma once
// The game folder: build.json's scene list and deployment configuration, the
// scene files and the shared prefabs.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.hpp"

namespace zd {

// A data file that cannot be used; the message names the file and what is
// wrong, on one line.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GameData {
  std::filesystem::path dir;
  std::vector<std::string> build;  // build order: a scene's index is its position
  std::string first;
  Json deployment = Json::object();
  std::map<std::string, std::filesystem::path> scene_files;
  std::filesystem::path prefab_dir;

  // Reads build.json of a game folder; every scene it names must have a file.
  static GameData load(const std::filesystem::path& dir);

  int index_of(std::string_view scene) const;
};

// Reads a JSON file, naming the file and the position of a syntax error.
Json read_json_file(const std::filesystem::path& file);

// The longest scene or prefab name: its file name, with ".json", must fit
// the file system's limit of 255 bytes.
inline constexpr size_t kMaxDataName = 200;

// Why a scene or prefab name cannot name a file of its folder: empty, too
// long, or a path that would lead elsewhere ("../x", "/etc/x"). Nothing when
// it can.
std::optional<std::string> data_name_problem(std::string_view name);

// A regular file is there; false for anything else and for a path the file
// system refuses (a name too long), rather than throwing.
bool file_exists(const std::filesystem::path& file);

// Merges `patch` into `base` member by member (objects recursively).
void merge_json(Json& base, const Json& patch);

}  // namespace zd
