#pragma once
// Reading JSON that people and tools write by hand, safely: nesting is
// bounded before any code recurses over the value (copying, merging,
// printing and destroying a value all recurse), and every failure, a number
// too large for a double included, is one LoadError that names the source.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/game_data.hpp"

namespace zd {

// Deeper than any scene, prefab or scenario needs, far below what recursion
// over a value can take on a thread's stack.
inline constexpr int kMaxJsonDepth = 256;

using OrderedJson = nlohmann::ordered_json;

// `source` names the text in messages ("scenes/garage.json").
Json parse_json_bounded(std::string_view text, const std::string& source, int max_depth = kMaxJsonDepth);
// The same, keeping every object's members in the order written.
OrderedJson parse_ordered_json_bounded(std::string_view text, const std::string& source,
                                       int max_depth = kMaxJsonDepth);

// The whole file as text; LoadError when it cannot be read.
std::string read_text_file(const std::filesystem::path& file);

}  // namespace zd
