#include "app/play_command.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#include "app/bench_drivers.hpp"
#include "app/cli.hpp"
#include "app/intro_skip.hpp"
#include "app/scene_watch.hpp"
#include "app/autopilot_seat.hpp"
#include "engine/scene_builder.hpp"
#include "app/scenario_runner.hpp"
#include "player/desktop_kit.hpp"
#include "player/frame_bench.hpp"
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
  RunnerOptions options;
  options.default_game = o.game;
  // Every frame the scenario runs is shown, each with the scenario's own
  // frame length, so a person watching sees the play as it happens.
  options.hooks.on_frame = [&](ScenarioSession& s) {
    SDL_PumpEvents();
    player.draw(s.engine());
    player.present();
  };
  options.hooks.on_screenshot = [&](ScenarioSession& s, const std::string& name) {
    if (!is_plain_file_name(name)) s.error("a screenshot's name must be a plain file name, not \"" + name + "\"");
    SDL_PumpEvents();
    player.draw(s.engine());
    const Picture picture = player.capture();
    player.present();
    const auto file = o.shots / (name + ".png");
    try {
      write_png(file, picture);
    } catch (const PngError& e) {
      s.error(e.what());
    }
  };
  return run_scenarios_command({o.script}, false, options, types, out, err);
}

int play_person(const PlayOptions& o, Player& player, const TypeRegistry& types, std::ostream& err) {
  const auto loaded = load_game(o.game, err);
  if (!loaded) return 2;
  const GameData& data = *loaded;
  Engine engine(types, data, make_desktop_kit({o.store, false}));
  engine.log().echo = true;
  const std::string scene = o.scene.empty() ? data.first : o.scene;
  if (auto failure = engine.load_scene_now(scene)) {
    err << "error: " << failure->message << '\n';
    return 2;
  }
  // A seat per scene load: a new level, or the same one started over, has
  // its own car and driving line.
  struct Seat {
    const SceneContext* scene = nullptr;
    std::unique_ptr<AutopilotSeat> seat;
  };
  auto seat = std::make_shared<Seat>();
  if (o.autopilot)
    player.input().set_driver([seat, &engine]() -> std::optional<DrivingAxes> {
      if (engine.scene_context() != seat->scene || !seat->seat) {
        seat->scene = engine.scene_context();
        seat->seat = std::make_unique<AutopilotSeat>(engine);
      }
      // Past the finish line the car is the person's again.
      if (engine.services().scenes().find_with_tag("finish")) return std::nullopt;
      Controls c;
      if (seat->seat->decide(c)) return std::nullopt;
      return DrivingAxes{c.vertical, c.horizontal, c.handbrake};
    });
  LoopOptions loop;
  loop.shots = o.shots;
  loop.buttons_file = o.buttons_file;
  IntroSkipper skipper;
  SceneReloader reloader;
  const auto started = std::chrono::steady_clock::now();
  loop.on_skip = [&](Engine& e) { skipper.after_frame(e); };
  loop.after_frame = [&](Engine& e) {
    if (o.skip_intro) skipper.after_frame(e);
    else if (skipper.intro_began(e)) player.interface().notice("Enter skips the intro");
    if (!o.watch) return;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (auto said = reloader.poll(e, now)) {
      err << "watch: " << *said << '\n';
      player.interface().notice(*said);
    }
  };
  const int rc = run_interactive(player, engine, loop);
  player.input().set_driver({});
  return rc;
}

// Level 1 and the garage at every quality level, each for the given time,
// on a store of their own so the player's progress is untouched.
int play_bench(const PlayOptions& o, Player& player, const TypeRegistry& types, std::ostream& out,
               std::ostream& err) {
  const auto loaded = load_game(o.game, err);
  if (!loaded) return 2;
  const GameData& data = *loaded;
  std::string dir_template = (std::filesystem::temp_directory_path() / "zd-bench-XXXXXX").string();
  if (!mkdtemp(dir_template.data())) {
    err << "error: cannot make a folder for the benchmark's store\n";
    return 2;
  }
  const std::filesystem::path dir = dir_template;
  const Viewport v = player.viewport();
  out << fmt::format("frame times at {}x{}, {:.0f} s per run (ms)\n", v.width, v.height, o.bench_seconds);
  out << "scene    quality frames   p50    p99  engine p50/p99  render p50/p99  swap p50/p99\n";
  int code = 0;
  for (const auto& [scene, make_driver] : {std::pair{std::string("level1"), &autopilot_driver},
                                           std::pair{std::string("garage"), &garage_tour}}) {
    if (!o.scene.empty() && o.scene != scene) continue;
    for (int quality = 0; quality < 4; ++quality) {
      if (o.bench_quality >= 0 && o.bench_quality != quality) continue;
      Engine engine(types, data, make_desktop_kit({dir / "store.db", false}));
      // A level played before skips its intro camera, so the car drives
      // from the count-down on rather than waiting out the flight.
      engine.store().set_int("scenchang", 1);
      if (auto failure = engine.load_scene_now(scene)) {
        err << "error: " << failure->message << '\n';
        code = 2;
        break;
      }
      engine.run_frame();
      // After the first frame, so the scene's own start-up settings are in.
      engine.services().rendering().set_quality_level(quality);
      const BenchRun run = bench_frames(player, engine, o.bench_seconds, make_driver(), !o.shots.empty());
      const FrameFigures f = figures_of(run.samples);
      out << fmt::format("{:<8} {:>7} {:>6} {:>5.2f} {:>6.2f}  {:>6.2f}/{:<6.2f}  {:>6.2f}/{:<6.2f}  {:>5.2f}/{:<5.2f}\n",
                         scene, quality, f.frames, f.p50 * 1e3, f.p99 * 1e3, f.engine_p50 * 1e3, f.engine_p99 * 1e3,
                         f.render_p50 * 1e3, f.render_p99 * 1e3, f.swap_p50 * 1e3, f.swap_p99 * 1e3);
      out.flush();
      if (run.picture) try {
          write_png(o.shots / fmt::format("bench-{}-q{}.png", scene, quality), *run.picture);
        } catch (const PngError& e) {
          err << "error: " << e.what() << '\n';
          code = 2;
        }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return code;
}

}  // namespace

int play_command(const PlayOptions& o, const TypeRegistry& types, std::ostream& out, std::ostream& err) {
  if (!o.script.empty() && o.shots.empty()) {
    err << "error: --script needs --shots, the folder its screenshots go to\n";
    return 2;
  }
  if (!o.shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.shots, ec);
    if (ec || !std::filesystem::is_directory(o.shots)) {
      err << "error: " << o.shots.string() << ": cannot be made a folder for screenshots\n";
      return 2;
    }
  }
  std::unique_ptr<Player> player;
  try {
    // Measurements and scripts run as fast as the window takes frames.
    const bool vsync = o.script.empty() && o.bench_seconds <= 0;
    player = std::make_unique<Player>(WindowOptions{o.width, o.height, o.fullscreen, vsync});
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
    return 2;
  }
  if (!o.script.empty()) return play_script(o, *player, types, out, err);
  if (o.bench_seconds > 0) return play_bench(o, *player, types, out, err);
  return play_person(o, *player, types, err);
}

}  // namespace zd
