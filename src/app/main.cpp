// zolmandrive: the scenario runner and the data check (the desktop player
// joins them as the default command).
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/autoplay.hpp"
#include "app/check_scenarios.hpp"
#include "app/cli.hpp"
#include "app/components.hpp"
#include "app/fmt_command.hpp"
#include "app/help_text.hpp"
#include "app/map_command.hpp"
#include "app/play_command.hpp"
#include "app/types_command.hpp"
#include "app/runner_command.hpp"
#include "engine/sqlite_store.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Zolmandrive: a driving and parking game"};
  app.require_subcommand(1);
  // Every option's --help line shows the value it takes when not given.
  app.option_defaults()->always_capture_default();

  std::vector<std::string> paths;
  bool json = false;
  std::string game = ZD_GAME_DIR;
  auto* scenario = app.add_subcommand("scenario", "play scenario files and check them");
  scenario->add_option("paths", paths, "scenario files or folders")->required();
  scenario->add_flag("--json", json, "print the report as one JSON document");
  scenario->add_option("--game", game, "the game folder scenarios default to");
  std::optional<uint64_t> seed;
  bool hash = false;
  scenario->add_option("--seed", seed, "fix every random source (overrides the scenarios' own seeds)");
  scenario->add_flag("--hash", hash, "print a digest of the world at the end of each scenario");
  zd::ScenarioCommand scenario_command;
  scenario->add_option("--filter", scenario_command.filter, "play only scenarios whose name or file name has this text");
  scenario->add_flag("--list", scenario_command.list, "name the scenarios that would play, and play none");
  scenario->add_flag("--trace", scenario_command.trace, "print each step as it runs, with the frame and game time");
  auto* steps = app.add_subcommand("steps", "list every scenario step, check and member with its arguments");

  auto* check = app.add_subcommand("check", "load every scene of a game folder and report data errors");
  check->add_option("--game", game, "the game folder");
  bool strict = false;
  check->add_flag("--strict", strict, "warnings fail the check too (exit 1)");
  std::vector<std::string> check_scenarios;
  check->add_option("--scenarios", check_scenarios,
                    "check these scenario files or folders instead, without playing them (scenes from --game)");

  std::string store = zd::SqliteStore::default_path().string();
  int64_t frames = 300;
  auto* run = app.add_subcommand("run", "run the game without a window from its first scene");
  run->add_option("--game", game, "the game folder");
  run->add_option("--store", store, "the settings store file (also $ZOLMANDRIVE_STORE)");
  run->add_option("--frames", frames, "how many frames to run")->check(CLI::NonNegativeNumber)->capture_default_str();
  std::string run_scene;
  run->add_option("--scene", run_scene, "start at this scene instead of the build's first");
  bool run_skip_intro = false;
  run->add_flag("--skip-intro", run_skip_intro, "driving levels start at their count-down, without the intro camera");

  std::vector<std::string> fmt_paths;
  bool fmt_check = false;
  auto* fmt = app.add_subcommand("fmt", "rewrite scene, prefab, build and scenario files in the canonical layout");
  fmt->add_option("paths", fmt_paths, "files, or folders searched for *.json")->required();
  fmt->add_flag("--check", fmt_check, "change nothing; name every file that would change (exit 1 if any)");

  std::string type_name;
  bool types_markdown = false;
  auto* types_cmd = app.add_subcommand("types", "list every component type: fields, defaults, operations");
  types_cmd->add_option("name", type_name, "one type only");
  types_cmd->add_flag("--markdown", types_markdown, "write the reference page's form");

  zd::MapOptions map_options;
  map_options.game = game;
  auto autoplay = zd::add_autoplay_command(app, game);

  auto* map = app.add_subcommand("map", "draw a scene seen from above into a PNG picture");
  map->add_option("scene", map_options.scene, "the scene's name in the build")->required();
  map->add_option("--png", map_options.png, "the picture to write")->required();
  map->add_option("--game", map_options.game, "the game folder");
  map->add_option("--size", map_options.size, "pixels of the picture's longer side")->check(CLI::Range(64, 8192));
  map->add_flag("--autoplay", map_options.autoplay,
                "drive the level with the autopilot first (seed 1) and draw the way the car went");
  zd::PlayOptions play_options;
  play_options.store = store;
  std::string play_size = "1280x720";
  auto* play = app.add_subcommand("play", "play the game in a window");
  play->add_option("--game", game, "the game folder");
  play->add_option("--store", play_options.store, "the settings store file (also $ZOLMANDRIVE_STORE)");
  play->add_option("--scene", play_options.scene, "the scene to start in (default: the build's first)");
  play->add_option("--size", play_size, "the window's size, WxH")->check([](const std::string& s) {
    int w = 0, h = 0;
    return zd::parse_window_size(s, w, h) ? std::string() : "a size such as 1280x720 (64 to 16384 each)";
  });
  play->add_flag("--fullscreen", play_options.fullscreen, "fill the screen");
  play->add_option("--script", play_options.script, "play this scenario file in the window");
  play->add_option("--shots", play_options.shots, "the folder screenshots go to: a script's, F12's while playing, or one picture per --bench run");
  play->add_flag("--watch", play_options.watch,
                 "build the scene again when its file or a prefab it uses changes on disk (looked at once a second)");
  play->add_flag("--skip-intro", play_options.skip_intro, "driving levels start at their count-down, without the intro camera");
  play->add_flag("--autopilot", play_options.autopilot, "let the autopilot drive the levels; menus stay yours");
  play->add_option("--buttons-file", play_options.buttons_file,
                   "keep this file listing the clickable buttons and their window places (for click scripts)");
  play->add_option("--bench", play_options.bench_seconds, "drive level 1 and the garage for this many seconds each and print frame times");
  play->add_option("--quality", play_options.bench_quality, "with --bench: measure only this quality level (0-3)")
      ->check(CLI::Range(0, 3));

  for (auto* sub : app.get_subcommands([](CLI::App*) { return true; })) sub->footer(zd::help_footer(sub->get_name()));
  app.footer("\nEach command's --help names its options, defaults and exit codes. Guides: docs/\n");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  // Anything the commands' own checks let through ends as an error with the
  // runner's error exit, never as an abort.
  try {
    if (*steps) return zd::list_vocabulary_command(zd::standard_vocabulary(), std::cout);
    if (*fmt) {
      std::vector<std::filesystem::path> files(fmt_paths.begin(), fmt_paths.end());
      return zd::fmt_command(files, fmt_check, std::cout, std::cerr);
    }

    zd::TypeRegistry types;
    zd::register_all_components(types);
    if (*scenario) {
      scenario_command.json = json;
      zd::RunnerOptions options;
      options.default_game = game;
      options.seed = seed;
      options.hash = hash;
      options.interrupted = zd::interrupt_flag();
      std::vector<std::filesystem::path> files(paths.begin(), paths.end());
      return zd::run_scenarios_command(files, scenario_command, options, types, std::cout, std::cerr);
    }
    if (*types_cmd)
      return zd::types_command(types, type_name.empty() ? std::nullopt : std::optional<std::string>(type_name),
                               types_markdown, std::cout, std::cerr);
    if (auto rc = autoplay(types)) return *rc;
    if (*map) return zd::map_command(map_options, types, std::cout, std::cerr);
    if (*play) {
      play_options.game = game;
      zd::parse_window_size(play_size, play_options.width, play_options.height);
      return zd::play_command(play_options, types, std::cout, std::cerr);
    }
    if (*run) {
      const bool store_named = run->count("--store") > 0 || std::getenv("ZOLMANDRIVE_STORE");
      return zd::run_headless_command(game, store, store_named, frames, types, std::cout, std::cerr, run_scene,
                                      run_skip_intro);
    }
    if (!check_scenarios.empty())
      return zd::check_scenarios_command({check_scenarios.begin(), check_scenarios.end()}, game, types, std::cout);
    return zd::check_game_command(game, types, std::cout, strict);
  } catch (const std::exception& e) {
    std::cerr << "error: internal error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "error: internal error of an unknown kind\n";
  }
  return 2;
}
