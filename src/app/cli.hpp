#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "app/runner_command.hpp"

namespace zd {

// Reads a game folder, or prints why not ("error: ...") and answers nothing.
std::optional<GameData> load_game(const std::filesystem::path& game, std::ostream& out);

// The scenes a scene file's buttons load when clicked, its templates' too.
std::vector<std::string> button_loads(const Json& scene_file);

// Loads every scene of a game folder and reports every data error; answers
// 0 when there is none, 2 otherwise.
// Warnings (data that loads but plays wrong) are printed too; with `strict`
// any warning answers 1.
int check_game_command(const std::filesystem::path& game, const TypeRegistry& types, std::ostream& out,
                       bool strict = false);

// Runs the game without a window for a number of frames from its first
// scene, with the player's own store, printing the log (store problems
// included) on `err` as it is written. SIGINT and SIGTERM end it early. The
// end is an orderly quit: the store flushes. Answers 0; 1 when the store
// could only be kept in memory, so nothing was saved; 2 when the game data
// cannot be loaded or the store named (`store_named`: by the player, so
// its folder must exist) cannot be one.
// `scene` starts the run there instead of at the build's first scene;
// `skip_intro` starts each driving level at its count-down.
int run_headless_command(const std::filesystem::path& game, const std::filesystem::path& store, bool store_named,
                         int64_t frames, const TypeRegistry& types, std::ostream& out, std::ostream& err,
                         const std::string& scene = "", bool skip_intro = false);

}  // namespace zd
