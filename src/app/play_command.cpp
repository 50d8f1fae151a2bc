#include "app/play_command.hpp"

#include <charconv>

#include "app/cli.hpp"
#include "app/runner_extensions.hpp"
#include "app/scenario_runner.hpp"
#include "player/desktop_kit.hpp"
#include "player/interactive_loop.hpp"
#include "player/player.hpp"

namespace zd {

bool parse_window_size(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 64 && out <= 16384;
  };
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

namespace {

// A screenshot's name becomes a file name in the shots folder, so it may not
// name a folder or climb out of it.
bool is_plain_file_name(const std::string& name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20; });
}

int play_script(const PlayOptions& o, Player& player, const TypeRegistry& types, std::ostream& out,
                std::ostream& err) {
  RunnerExtensions ext;
  add_platform_runner_steps(ext);
  ext.steps["screenshot"] = [&](ScenarioSession& s, const Json& v) {
    if (!v.is_string() || !is_plain_file_name(v.get<std::string>()))
      s.error("a screenshot's name must be a plain file name, not " + v.dump());
    SDL_PumpEvents();
    player.draw(s.engine());
    const Picture picture = player.capture();
    player.present();
    const auto file = o.shots / (v.get<std::string>() + ".png");
    try {
      write_png(file, picture);
    } catch (const PngError& e) {
      s.error(e.what());
    }
  };
  RunnerOptions options{o.game, &ext};
  return run_scenarios_command({o.script}, false, options, types, out, err);
}

int play_person(const PlayOptions& o, Player& player, const TypeRegistry& types, std::ostream& err) {
  GameData data;
  try {
    data = GameData::load(o.game);
  } catch (const LoadError& e) {
    err << "error: " << e.what() << '\n';
    return 2;
  }
  Engine engine(types, data, make_desktop_kit({o.store, false}));
  engine.log().echo = true;
  const std::string scene = o.scene.empty() ? data.first : o.scene;
  if (auto failure = engine.load_scene_now(scene)) {
    err << "error: " << failure->message << '\n';
    return 2;
  }
  return run_interactive(player, engine, LoopOptions{});
}

}  // namespace

int play_command(const PlayOptions& o, const TypeRegistry& types, std::ostream& out, std::ostream& err) {
  if (!o.script.empty()) {
    if (o.shots.empty()) {
      err << "error: --script needs --shots, the folder its screenshots go to\n";
      return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.shots, ec);
    if (ec || !std::filesystem::is_directory(o.shots)) {
      err << "error: " << o.shots.string() << ": cannot be made a folder for screenshots\n";
      return 2;
    }
  }
  std::unique_ptr<Player> player;
  try {
    player = std::make_unique<Player>(WindowOptions{o.width, o.height, o.fullscreen, o.script.empty()});
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
    return 2;
  }
  if (!o.script.empty()) return play_script(o, *player, types, out, err);
  return play_person(o, *player, types, err);
}

}  // namespace zd
