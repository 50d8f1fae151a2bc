#pragma once
// The data errors `check` reports: every error of a scene's file and of the
// prefabs it uses, found by the game's own builder in its checking mode.
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "engine/engine.hpp"

namespace zd {

// Prints each error of the scene as "error: FILE:LINE: ...", each message
// once over a whole check (a broken prefab is said once, not once per scene
// that uses it). Nothing when the scene has no error; otherwise how many
// lines it printed.
std::optional<size_t> report_scene_errors(Engine& engine, const std::string& scene, std::ostream& out,
                                          std::set<std::string>& reported);

}  // namespace zd
