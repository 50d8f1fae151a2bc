#include "app/cli.hpp"

#include <optional>
#include <set>

#include "app/check_errors.hpp"
#include "app/check_warnings.hpp"
#include "app/intro_skip.hpp"
#include "app/quit_signals.hpp"
#include "engine/data_limits.hpp"
#include "engine/headless_kit.hpp"
#include "engine/sqlite_store.hpp"

namespace zd {

namespace {
// Scene names that the scene's own load bindings use.
void collect_load_bindings(const Json& objects, std::vector<std::string>& out) {
  if (!objects.is_array()) return;
  for (const auto& o : objects) {
    if (!o.is_object()) continue;
    if (o.contains("button") && o["button"].is_object() && o["button"].contains("onClick") &&
        o["button"]["onClick"].is_array())
      for (const auto& b : o["button"]["onClick"])
        if (b.is_object() && b.contains("load") && b["load"].is_string()) out.push_back(b["load"].get<std::string>());
    if (o.contains("children")) collect_load_bindings(o["children"], out);
  }
}
}  // namespace

std::vector<std::string> button_loads(const Json& file) {
  std::vector<std::string> loads;
  if (file.contains("objects")) collect_load_bindings(file["objects"], loads);
  if (file.contains("prefabs") && file["prefabs"].is_object())
    for (const auto& p : file["prefabs"]) collect_load_bindings(Json::array({p}), loads);
  return loads;
}

// Reads a game folder or says why not.
std::optional<GameData> load_game(const std::filesystem::path& game, std::ostream& out) {
  try {
    return GameData::load(game);
  } catch (const LoadError& e) {
    out << "error: " << e.what() << '\n';
    return std::nullopt;
  }
}

namespace {
// Loads one scene of the build; answers how many errors it printed.
size_t check_scene(const GameData& data, const std::string& scene, const TypeRegistry& types, std::ostream& out,
                   std::set<std::string>& reported, std::vector<std::string>& warnings) {
  size_t errors = 0;
  {
    HeadlessSetup setup;
    setup.seed = 1;
    Engine engine(types, data, headless_parts(setup));
    if (const auto found = report_scene_errors(engine, scene, out, reported)) return *found;
    if (auto err = engine.load_scene_now(scene)) {
      // A broken prefab breaks every scene that uses it: say it once.
      const std::string prefabs = data.prefab_dir.string();
      const size_t at = prefabs.empty() ? std::string::npos : err->message.find(prefabs);
      if (!reported.insert(at == std::string::npos ? err->message : err->message.substr(at)).second) return 0;
      out << "error: " << err->message << '\n';
      return 1;
    }
    // A binding that loads a scene the build lacks would fail only when
    // clicked; the check finds it now.
    for (const auto& target : button_loads(read_json_file(data.scene_files.at(scene))))
      if (data.index_of(target) < 0) {
        out << "error: " << data.scene_files.at(scene).string() << ": a button loads " << quoted_name(target)
            << ", which is not a scene of the build\n";
        ++errors;
      }
    for (auto& w : scene_warnings(engine, data.scene_files.at(scene).string())) warnings.push_back(std::move(w));
  }
  return errors;
}
}  // namespace

int check_game_command(const std::filesystem::path& game, const TypeRegistry& types, std::ostream& out,
                       bool strict) {
  const auto loaded = load_game(game, out);
  if (!loaded) return 2;
  const GameData& data = *loaded;
  size_t errors = 0;
  std::set<std::string> reported;
  std::vector<std::string> warnings;
  // A scene file the build does not list never loads in the game.
  std::error_code ec;
  std::vector<std::string> unlisted;
  for (const auto& e : std::filesystem::directory_iterator(game / "scenes", ec))
    if (e.path().extension() == ".json" && data.index_of(e.path().stem().string()) < 0)
      unlisted.push_back(e.path().string() + ": this scene file is not in build.json's scenes, so the game never loads it");
  std::sort(unlisted.begin(), unlisted.end());
  warnings.insert(warnings.end(), unlisted.begin(), unlisted.end());
  for (const auto& scene : data.build) {
    try {
      errors += check_scene(data, scene, types, out, reported, warnings);
    } catch (const std::exception& e) {
      // Whatever escaped the loader's own checks still names its file.
      out << "error: " << data.scene_files.at(scene).string() << ": internal error: " << e.what() << '\n';
      ++errors;
    }
  }
  for (const auto& w : warnings) out << "warning: " << w << '\n';
  const std::string warned = warnings.empty() ? "" : " (" + std::to_string(warnings.size()) + " warning(s))";
  if (errors == 0) out << "ok: " << data.build.size() << " scenes of " << game.string() << " load cleanly" << warned << '\n';
  else out << errors << " error(s) in " << game.string() << warned << '\n';
  if (errors) return 2;
  return strict && !warnings.empty() ? 1 : 0;
}


int run_headless_command(const std::filesystem::path& game, const std::filesystem::path& store, bool store_named,
                         int64_t frames, const TypeRegistry& types, std::ostream& out, std::ostream& err,
                         const std::string& scene, bool skip_intro) {
  // A store the player names must be one: an empty name or a missing folder
  // is a mistake to report, and a node, pipe or link is never touched.
  if (auto problem = SqliteStore::path_problem(store, store_named)) {
    err << "error: settings store: " << *problem << '\n';
    return 2;
  }
  const auto loaded = load_game(game, out);
  if (!loaded) return 2;
  const GameData& data = *loaded;
  // From here on SIGINT and SIGTERM end the run as an orderly quit does.
  QuitSignals signals;
  HeadlessSetup setup;
  setup.store = store;
  setup.real_clock = true;
  EngineConfig config;
  config.echo_log = true;
  bool saved = true;
  {
    Engine engine(types, data, headless_parts(setup), config);
    if (auto failure = engine.load_scene_now(scene.empty() ? data.first : scene)) {
      out << "error: " << failure->message << '\n';
      return 2;
    }
    int64_t ran = 0;
    IntroSkipper skipper;
    for (; ran < frames && !engine.quit_requested() && !signals.requested(); ++ran) {
      engine.run_frame();
      if (skip_intro && skipper.after_frame(engine))
        out << "intro of \"" << engine.scene_name() << "\" skipped at frame " << ran + 1 << '\n';
    }
    if (signals.requested()) out << "quit on signal " << signals.received() << '\n';
    out << "ran " << ran << " frames of \"" << engine.scene_name() << "\" (" << engine.game_time()
        << " s of game time); store " << store.string() << '\n';
    if (const auto* sqlite = dynamic_cast<const SqliteStore*>(&engine.store())) saved = sqlite->persistent();
    // The engine's end is the orderly quit: the store flushes here.
  }
  return saved ? 0 : 1;
}

}  // namespace zd
