#pragma once
// `zolmandrive check --scenarios`: finds what would stop a scenario file or
// make its checks meaningless, without playing it: its structure, every
// step and check against the vocabulary's forms, and selectors, component
// types and fields against the scenes the scenario loads, built by the
// game's own builder.
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.hpp"

namespace zd {

// What a loaded scene holds, as selectors see it: ids, names and tags, each
// with the component types of the objects it names.
struct SceneObjects {
  std::map<std::string, std::set<std::string>> ids, names, tags;
  std::string load_error;  // the scene did not load; then the rest is empty
};

// Scenes already built, by their file: the scenario files of a folder share
// most of them.
using SceneObjectsCache = std::map<std::string, SceneObjects>;

// Every problem of one scenario file, each naming the file, the step and
// the member path.
std::vector<std::string> check_scenario_file(const std::filesystem::path& file,
                                             const std::filesystem::path& default_game, const TypeRegistry& types,
                                             SceneObjectsCache& cache);

// Checks every scenario file under the paths (folders searched as the
// runner searches them). Answers 0 when there is no problem, 2 when there
// is one or no scenario file was found.
int check_scenarios_command(const std::vector<std::filesystem::path>& paths,
                            const std::filesystem::path& default_game, const TypeRegistry& types,
                            std::ostream& out);

}  // namespace zd
