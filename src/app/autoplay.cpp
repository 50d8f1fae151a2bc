/*
 * Plays the whole game headless, clicking through menu and garage as a player would and letting
 * the autopilot drive the levels. One engine runs through the whole command: each level starts and
 * ends in the garage, and its coins and rewards build the balance that later car purchases draw
 * on. While a level runs, controls are set before each frame and the screens, timer and progress
 * are looked at between frames. Trouble anywhere in the run is thrown as a Failure, which ends it
 * but still leaves a results table and a world hash.
 */
#include "app/autoplay.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <iostream>
#include <memory>
#include <ostream>
#include <random>

#include "app/autopilot_seat.hpp"
#include "app/quit_signals.hpp"
#include "drive/CarDrive.hpp"
#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "app/cli.hpp"
#include "engine/game_data.hpp"
#include "engine/headless_kit.hpp"
#include "engine/scene_builder.hpp"
#include "engine/world_hash.hpp"
#include "garage/CarSelectNew.hpp"
#include "play/DrivingLine.hpp"
#include "play/checpoint.hpp"
#include "play/checpointstart.hpp"
#include "play/coin.hpp"
#include "play/finishing.hpp"
#include "play/finishingparking.hpp"
#include "play/timergame.hpp"
#include "rewards/LuckyWheel.hpp"
#include "state/GameController.hpp"

namespace zd {

namespace fs = std::filesystem;

namespace {

// Measured in game time, so a slow-time zone stretches it in frames.
constexpr double kStuckAfter = 20;     // seconds of game time without progress
constexpr float kProgressStep = 1.0f;  // metres closer that count as progress
// Fixed here, while the number of driving levels is counted from the game data.
constexpr int kParkingLevels = 10;

// One level of the run, as the final table shows it.
struct LevelResult {
  std::string name;
  bool finished = false;
  double used = 0, limit = 0;
  int coins = 0, coins_there = 0;
  int reward = 0, balance = 0;
  int resets = 0;  // times the car put itself back on the road
  // Empty means the level was finished; play() derives `finished` from it.
  std::string failure;
};

// Thrown from any depth of a run and caught once in autoplay_command, where it turns into exit
// code 1.
struct Failure {
  std::string message;
};

// Steps the engine and acts on its scene by object id. Frames go through frame(), so waits of any
// length still notice an interrupt or a failed load.
class Player {
 public:
  Player(Engine& engine, std::ostream& out, std::function<bool()> interrupted,
         std::function<void(Engine&)> on_frame = nullptr)
      : e_(engine), out_(out), interrupted_(std::move(interrupted)), on_frame_(std::move(on_frame)) {}

  // Gives an empty object both when no scene context exists and when the id is unknown, so callers
  // test the result before using it.
  SceneObject find(const std::string& id) const {
    const SceneContext* ctx = e_.scene_context();
    if (!ctx) return {};
    const auto it = ctx->ids.find(id);
    return it == ctx->ids.end() ? SceneObject{} : it->second;
  }
  // False for a missing object as well as for an inactive one.
  bool shown(const std::string& id) const {
    const SceneObject o = find(id);
    return o && o.active_in_hierarchy();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void frame() {
    check_interrupt();
    e_.run_frame();
    if (on_frame_) on_frame_(e_);
    // Asked after every frame, because a load started by a click fails later, inside some frame,
    // and would otherwise only show up as a timeout.
    if (auto failed = e_.take_load_error()) throw Failure{"a scene load failed: " + failed->message};
  }
  void check_interrupt() const {
    if (interrupted_ && interrupted_()) throw Failure{"interrupted"};
  }

  // A player's click on a button of the running scene.
  void click(const std::string& id) {
    const SceneObject o = find(id);
    if (!o) throw Failure{"\"" + e_.scene_name() + "\" has no " + id + " to click"};
    // A click can be refused by the running scene; going on regardless would only fail later, in a
    // wait that no longer knows the reason.
    const ClickResult r = e_.click(o);
    if (!r.delivered) throw Failure{"clicking " + id + " in \"" + e_.scene_name() + "\" did nothing: " + r.ignored};
  }

  // Runs frames until the scene is `name` (the load a click asked for).
  void await_scene(const std::string& name, double seconds = 5) {
    // The wait is counted in frames, not wall time: with frames of 0.02 s, 5 seconds are 250
    // frames however fast the machine is.
    const int limit = static_cast<int>(seconds / e_.config().frame);
    for (int i = 0; i < limit && e_.scene_name() != name; ++i) frame();
    if (e_.scene_name() != name)
      throw Failure{"waited for \"" + name + "\" but the game stayed in \"" + e_.scene_name() + "\""};
  }

  int balance() { return e_.store().get_int("AllScore", 0); }

  Engine& engine() { return e_; }
  std::ostream& out() { return out_; }

 private:
  Engine& e_;
  std::ostream& out_;
  std::function<bool()> interrupted_;
  std::function<void(Engine&)> on_frame_;
};

std::string where(Vec3 p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z); }

// What the car has to reach next: the start zone, the active checkpoint,
// the finish line or the parking bay, in scene order.
SceneObject next_goal(Engine& e) {
  // The first active and enabled match wins, so the order of the components decides when several
  // are live at once.
  for (Component* c : e.services().scenes().all_components()) {
    if (!c->object().active_in_hierarchy() || !c->enabled) continue;
    if (dynamic_cast<checpointstart*>(c) || dynamic_cast<checpoint*>(c) || dynamic_cast<finishing*>(c) ||
        dynamic_cast<finishingparking*>(c))
      return c->object();
  }
  return {};
}

// The steps of a run, each clicking its way from the scene the one before left. Apart from the
// first, which starts in the menu, they expect the garage and return to it.
class Run {
 public:
  Run(Player& p, std::vector<LevelResult>& results) : p_(p), results_(results) {}

  void to_garage_from_menu() {
    p_.frames(25);
    p_.click("play-button");
    p_.await_scene("garage");
    p_.frames(5);
    // Closed only when it is up, since click() throws if the scene does not deliver the click.
    if (p_.shown("welcome-close")) p_.click("welcome-close");
  }

  void take_free_spin() {
    p_.click("lucky-wheel-button");
    p_.await_scene("lucky wheel");
    p_.frames(10);
    const int before = p_.balance();
    if (p_.shown("spin-ready")) {
      p_.click("spin-button");
      auto* wheel = p_.engine().services().scenes().find_component<LuckyWheel>();
      // The spin may begin a frame later; then it runs for some seconds.
      for (int i = 0; i < 100 && wheel && !wheel->IsSpinning(); ++i) p_.frame();
      // Both waits are capped, at 100 and 3000 frames, so a wheel that never starts or never stops
      // cannot hang the run. Without a wheel they fall straight through.
      for (int i = 0; i < 3000 && wheel && wheel->IsSpinning(); ++i) p_.frame();
      p_.frames(10);
      // The result panel shows either the coins won or a discount code.
      std::string result = "nothing shown";
      // Only a label that is active and carries text counts; if both were showing, the discount
      // code would be the one reported.
      for (const char* label : {"coin-amount", "discount-code"}) {
        const SceneObject shown = p_.find(label);
        if (shown && shown.active_in_hierarchy() && shown.part<TextLabel>()) result = std::string(label) + " " + shown.part<TextLabel>()->text;
      }
      p_.out() << fmt::format("wheel        free spin: \"{}\", balance {} -> {}\n", result, before, p_.balance());
      if (p_.shown("result-ok")) p_.click("result-ok");
    } else {
      p_.out() << "wheel        no free spin ready\n";
    }
    p_.click("back-button");
    p_.await_scene("garage");
    p_.frames(5);
  }

  // Buys the next car along when the balance covers it, as a player saving
  // up would; the new car drives the levels that follow.
  void buy_next_car() {
    auto* sel = p_.engine().services().scenes().find_component<CarSelectNew>();
    if (!sel) return;
    // Only the car directly after the selected one is considered, so each call buys one car at
    // most. With ID 2 and three values, next is 3 and the bounds check below ends it.
    const int next = sel->ID + 1;
    if (next >= static_cast<int>(sel->Values.size())) return;
    if (p_.engine().store().get_int("Car" + std::to_string(next), 0) == 3) return;
    const int price = sel->Values[static_cast<size_t>(next)];
    if (p_.balance() < price) return;
    p_.click("car-next");
    p_.frames(2);
    p_.click("car-buy");
    p_.frames(2);
    p_.out() << fmt::format("garage       bought car {} for {}: balance {}\n", next, price, p_.balance());
  }

  void drive_level(int n) {
    p_.click("open-driving-levels");
    p_.frames(60);  // the level list refreshes one second after it opens
    const std::string button = "drive-level-" + std::to_string(n);
    // Checked before clicking so that a locked level is reported as such and not as a failed
    // click.
    if (!p_.shown(button)) throw Failure{"level " + std::to_string(n) + " is not open in the garage"};
    p_.click(button);
    const std::string scene = "level" + std::to_string(n);
    p_.await_scene(scene);
    play(scene, "", "finish-screen-garage");
  }

  void park_level(int n) {
    p_.click("open-parking-levels");
    p_.frames(3);
    if (p_.shown("parking-notice-ok")) p_.click("parking-notice-ok");
    p_.frames(2);
    // The first parking level is taken as open; the later ones each have a lock object that must
    // not be showing.
    if (n > 1 && p_.shown("park-lock-" + std::to_string(n)))
      throw Failure{"parking " + std::to_string(n) + " is still locked in the garage"};
    p_.click("park-level-" + std::to_string(n));
    p_.await_scene("park-levels");
    // All parking levels share one scene, so their objects are told apart by prefix: for n = 3 the
    // timer is "p3-timer" and the way back "p3-finish-screen-garage". Driving levels pass an empty
    // prefix.
    const std::string prefix = "p" + std::to_string(n) + "-";
    play("parking" + std::to_string(n), prefix, prefix + "finish-screen-garage");
  }

 private:
  void play(const std::string& name, const std::string& prefix, const std::string& back) {
    Engine& e = p_.engine();
    p_.frames(2);
    LevelResult r;
    r.name = name;
    const SceneObject timer_obj = p_.find(prefix + (prefix.empty() ? "level-timer" : "timer"));
    auto* timer = timer_obj ? timer_obj.get_component<timergame>() : nullptr;
    if (!timer) throw Failure{name + " has no level timer"};
    // Read before driving starts, as timeLeft runs down and the time used is worked out from the
    // difference.
    r.limit = timer->timeLeft;
    r.coins_there = static_cast<int>(e.services().scenes().find_components<coin>().size());
    const int balance_before = p_.balance();
    const SceneObject host = p_.find(prefix.empty() ? "level-host" : prefix + "host");
    // May be null; the reward is then reported as 0.
    auto* total = host ? host.get_component<GameController>() : nullptr;

    AutopilotSeat seat(e);
    SceneObject goal;
    float best = 1e9f;
    double best_at = e.game_time();
    const auto screen_up = [&](const char* which) { return p_.shown(prefix + which); };
    Vec3 at{};
    size_t best_waypoint = 0;
    // Game time runs slowly in a slow-time zone; the frame budget allows for it.
    for (long frame = 0;; ++frame) {
      // Leaving the loop here keeps r.failure empty, which is what marks the level as finished.
      if (e.services().scenes().find_with_tag("finish")) break;
      if (screen_up("gameover-screen")) {
        r.failure = timer->timeLeft < 0 ? "ran out of time" : "game over (damage)";
        break;
      }
      if (screen_up("crash-screen")) {
        r.failure = "crashed at " + where(at);
        break;
      }
      // Must come before the frame below, which plays these controls. A success also guarantees
      // that the car, its drive and the pilot used next exist.
      if (const auto cannot = seat.drive()) throw Failure{name + ": " + *cannot};
      const CarDrive* drive = seat.car_drive();
      const Autopilot* pilot = seat.pilot();
      at = seat.car().position();

      // Stuck: no progress toward the goal for a while once the car may go.
      const SceneObject g = next_goal(e);
      // A new goal is usually farther off than the one just reached, so the best distance starts
      // over; otherwise approaching it would not count as progress.
      if (g != goal) {
        goal = g;
        best = 1e9f;
        best_at = e.game_time();
      }
      // Keeps the stuck clock at zero while the car is not yet allowed to go.
      if (!drive->CanStart()) best_at = e.game_time();
      if (g) {
        const float d = distance(at, g.position());
        // `best` moves only on a full step: from 40 m, 39.5 m changes nothing, while 38.9 m
        // becomes the new best and restarts the clock. Slow creeping still adds up, jitter does
        // not.
        if (d < best - kProgressStep) {
          best = d;
          best_at = e.game_time();
        }
      }
      // Along a line that first leads away (past a bay, to back into it),
      // each waypoint reached is progress too.
      if (pilot->target() > best_waypoint) {
        // Holds the highest waypoint so far, so a rejoin that sets the pilot back earns nothing
        // for covering the same stretch again.
        best_waypoint = pilot->target();
        best_at = e.game_time();
      }
      if (e.game_time() - best_at > kStuckAfter) {
        r.failure = fmt::format("stuck at {}: no progress toward {} for {:.0f} s", where(at),
                                g ? g.name() : std::string("the goal"), kStuckAfter);
        break;
      }
      p_.frame();
    }
    // Lets go of pedals and wheel before the finish screen is clicked through.
    seat.release();
    r.resets = seat.rejoins();
    r.used = r.limit - timer->timeLeft;
    r.reward = total ? total->AllScore : 0;
    // The coin count follows from this balance: from 500 before to 1300 now with a reward of 500
    // leaves 300, or 3 coins. A failed level has no reward taken off.
    r.balance = p_.balance();
    // Coins pay 100 each straight into the balance; the finish pays the rest.
    r.coins = (r.balance - balance_before - (r.finished || r.failure.empty() ? r.reward : 0)) / 100;
    r.finished = r.failure.empty();
    // Stored before the throw below, so the failed level still appears in the final table.
    results_.push_back(r);
    p_.out() << fmt::format("{:<12} {:>6.1f} s of {:>3.0f} s  coins {}/{}  reward {:>5}  balance {:>6}{}\n", r.name,
                            r.used, r.limit, r.coins, r.coins_there, r.reward, r.balance,
                            r.finished ? "" : "  FAILED: " + r.failure);
    // One failed level ends the whole run; the levels after it are not tried.
    if (!r.finished) throw Failure{name + ": " + r.failure};
    p_.frames(5);
    p_.click(back);
    p_.await_scene("garage");
    p_.frames(5);
  }

  Player& p_;
  std::vector<LevelResult>& results_;
};

// Counts up from level1 and stops at the first gap: with level1, level2 and level4 the answer is
// 2.
int level_count(const GameData& data) {
  int n = 0;
  while (data.index_of("level" + std::to_string(n + 1)) >= 0) ++n;
  return n;
}

// A player's store who finished every level before the first one asked for.
void open_levels_before(SettingsStore& store, const std::vector<std::string>& only) {
  // Only the highest number of each kind matters: level2 and level5 together write Level1 to
  // Level4, and parking3 writes levelparking2 and levelparking3. std::stoi relies on the names
  // having passed valid_name.
  int drive = 0, park = 0;
  for (const auto& name : only) {
    if (name.rfind("level", 0) == 0) drive = std::max(drive, std::stoi(name.substr(5)));
    if (name.rfind("parking", 0) == 0) park = std::max(park, std::stoi(name.substr(7)));
  }
  for (int k = 1; k < drive && k < 100; ++k) store.set_string("Level" + std::to_string(k), "On");
  for (int k = 2; k <= park && k <= kParkingLevels; ++k) store.set_string("levelparking" + std::to_string(k), "On");
}

bool valid_name(const std::string& name, int levels) {
  auto number = [&](const std::string& prefix, int max) {
    // A bare prefix is refused here because std::stoi would throw on the empty rest; the limit of
    // three digits below likewise keeps it from overflowing.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
    const std::string digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) ||
        digits.size() > 3)
      return false;
    const int k = std::stoi(digits);
    return k >= 1 && k <= max;
  };
  return number("level", levels) || number("parking", kParkingLevels);
}

}  // namespace

// Returns 2 when the run cannot be set up, 1 when it ended in a Failure and 0 otherwise. The level
// names are checked before any folder is made, so a mistyped one leaves nothing behind.
int autoplay_command(const AutoplayOptions& options, const TypeRegistry& types, std::ostream& out,
                     std::ostream& err) {
  const auto loaded = load_game(options.game, err);
  if (!loaded) return 2;
  const GameData& data = *loaded;
  const int levels = level_count(data);
  for (const auto& name : options.only)
    if (!valid_name(name, levels)) {
      err << "error: --only " << name << ": not a level of this game (level1 to level" << levels
          << ", parking1 to parking" << kParkingLevels << ")\n";
      return 2;
    }
  const auto wanted = [&](const std::string& name) {
    return options.only.empty() || std::find(options.only.begin(), options.only.end(), name) != options.only.end();
  };

  // A fresh store of its own unless one is named.
  fs::path temp_dir;
  fs::path store = options.store;
  if (store.empty()) {
    std::error_code ec;
    // Process id and seed in the name keep runs going on at the same time out of each other's
    // store.
    temp_dir = fs::temp_directory_path(ec) / fmt::format("zolmandrive-autoplay-{}-{}", ::getpid(), options.seed);
    fs::create_directories(temp_dir, ec);
    if (ec) {
      err << "error: cannot make a temporary store folder: " << ec.message() << '\n';
      return 2;
    }
    store = temp_dir / "store.sqlite";
  }
  // Removes the temporary folder on every way out. It is declared ahead of the engine's block, so
  // the engine is gone before its store file is deleted. With a named store `dir` is empty and
  // nothing is removed.
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      if (!dir.empty()) fs::remove_all(dir, ec);
    }
  } cleanup{temp_dir};

  HeadlessSetup setup;
  setup.store = store;
  setup.seed = options.seed;
  std::vector<LevelResult> results;
  int rc = 0;
  uint64_t hash = 0;
  {
    Engine engine(types, data, headless_parts(setup));
    // Needed because a partial run skips the earlier levels, and drive_level and park_level refuse
    // one the garage shows as locked.
    if (!options.only.empty()) open_levels_before(engine.store(), options.only);
    Player player(engine, out, options.interrupted, options.on_frame);
    Run run(player, results);
    try {
      if (auto failed = engine.load_scene_now(data.first)) throw Failure{failed->message};
      run.to_garage_from_menu();
      if (options.only.empty()) run.take_free_spin();
      // Levels are played in ascending order, whatever order --only names them in.
      for (int n = 1; n <= levels; ++n) {
        if (!wanted("level" + std::to_string(n))) continue;
        run.drive_level(n);
        run.buy_next_car();
      }
      for (int n = 1; n <= kParkingLevels; ++n) {
        if (!wanted("parking" + std::to_string(n))) continue;
        run.park_level(n);
        run.buy_next_car();
      }
    } catch (const Failure& f) {
      err << "autoplay: " << f.message << '\n';
      rc = 1;
    }
    // Reached after a Failure too, so what was earned up to then is written out.
    engine.store().flush();
    // Taken while the engine still exists; it is printed after the block has closed.
    hash = world_hash(engine);
    double used = 0, limit = 0;
    out << "\nlevel        time used / limit   coins   reward   balance\n";
    for (const auto& r : results) {
      out << fmt::format("{:<12} {:>7.1f} / {:>3.0f} s  {:>3}/{:<3}  {:>6}   {:>7}  {}\n", r.name, r.used, r.limit,
                         r.coins, r.coins_there, r.reward, r.balance, r.finished ? "finished" : "FAILED");
      used += r.used;
      limit += r.limit;
    }
    // The second number counts the levels attempted, so those never reached after a failure are
    // not in it.
    out << fmt::format("{} of {} levels finished; {:.1f} s of {:.0f} s used; {:.0f} s of game time\n",
                       std::count_if(results.begin(), results.end(), [](const auto& r) { return r.finished; }),
                       results.size(), used, limit, engine.game_time());
  }
  out << "HASH " << hash_hex(hash) << '\n';
  return rc;
}

std::function<std::optional<int>(const TypeRegistry&)> add_autoplay_command(CLI::App& app,
                                                                            const std::string& game_dir) {
  // Shared because the parser writes into these values, and the returned callback reads them,
  // after this function has returned.
  auto options = std::make_shared<AutoplayOptions>();
  options->game = game_dir;
  auto game = std::make_shared<std::string>(game_dir);
  auto store = std::make_shared<std::string>();
  auto* sub = app.add_subcommand("autoplay", "play the whole game headless with the autopilot, from a fresh store");
  sub->add_option("--game", *game, "the game folder");
  sub->add_option("--store", *store, "a store file to play with (default: a temporary one)");
  sub->add_option("--seed", options->seed, "fixes every random source and the wall clock's start");
  sub->add_option("--only", options->only, "play only these levels (level1 .. levelN, parking1 .. parking10)");
  return [sub, options, game, store](const TypeRegistry& types) -> std::optional<int> {
    // No value tells the caller that a different subcommand was given.
    if (!*sub) return std::nullopt;
    options->game = *game;
    options->store = *store;
    QuitSignals signals;
    // Refers to the local `signals`, which outlives the autoplay_command call below that uses it.
    options->interrupted = [&signals] { return signals.requested(); };
    const auto started = std::chrono::steady_clock::now();
    const int rc = autoplay_command(*options, types, std::cout, std::cerr);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Wall time differs between runs, so it goes to the error stream and leaves the standard
    // output comparable.
    std::cerr << fmt::format("autoplay: {:.1f} s of wall time\n", wall);
    // A requested quit gives 1 even if the run itself got to its end.
    return signals.requested() ? 1 : rc;
  };
}

}  // namespace zd
