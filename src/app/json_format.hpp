#pragma once
// The one layout of the game's JSON files (scenes, prefabs, build.json and
// scenarios), so that files written by hand, by the course generator and by
// tools compare line by line and review as small diffs.
#include <nlohmann/json.hpp>

#include <string>

namespace zd {

enum class JsonFileKind { Scene, Prefab, Build, Scenario, Other };

// What a document is, from its members: scenes have "objects", scenarios
// "steps", build files "scenes" with "first", prefabs an object's "name".
JsonFileKind json_file_kind(const nlohmann::ordered_json& doc);

// The canonical text: two-space indent; a value goes on one line when it
// fits in the line width (short arrays such as positions always do); scene
// objects, components and the top level are always spread out; the members
// of a scene object and of a component take a fixed order, every other
// object keeps its own (a scenario's steps and checks run in file order).
// Ends with a newline.
std::string format_json(const nlohmann::ordered_json& doc, JsonFileKind kind);

}  // namespace zd
