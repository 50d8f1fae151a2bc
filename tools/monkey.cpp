// Random play sessions over every scene of a game folder: clicks on the
// buttons that are really there, frames, restarts (abrupt and orderly),
// wall-clock moves, time scales (weird ones too), store writes, advertising
// events and held input. Run under the sanitizer build, any sanitizer
// report, crash or hang ends the process with a failure; a scene of the
// build that does not load is a failure too. Sessions follow from the seed,
// so a failing one is replayed by its number.
//
//   zd_monkey [--game DIR] [--seed N] [--sessions N] [--steps N] [--first N]
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/components.hpp"
#include "engine/culture.hpp"
#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/sqlite_store.hpp"
#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;

// What the sessions did, for the closing line.
struct Tally {
  long clicks = 0, frames = 0, restarts = 0, loads = 0;
};
Tally tally;

struct Options {
  fs::path game = ZD_GAME_DIR;
  uint64_t seed = 1;
  int sessions = 100;
  int steps = 60;
  int first = 0;
  int session_seconds = 120;  // longer is a hang
};

// Keys the game's components read and write, plus some they never use.
const std::vector<std::string> kIntKeys = {"AllScore", "CarID", "Car0", "Car1", "Car2", "Car3", "LuckyWheel_ExtraSpin",
                                           "PanelShown", "Discount_NewUser_Used", "mojremcar", "nos", "scenchang",
                                           "not-a-key"};
const std::vector<std::string> kTextKeys = {"levelparking2", "levelparking3", "level2", "lockAll", "not1", "parking",
                                            "LuckyWheel_NextSpinTime", "LuckyWheel_NextFreeSpin", "odd key"};
const std::vector<std::string> kTexts = {"On", "Off", "1", "", "2026-03-01T12:00:00.0000000+03:30", "garbage",
                                         "9999-12-31T23:59:59.9999999+14:00", std::string(300, 'x')};
// Refused ones too. A finite runaway scale (1e38) is left to the engine's
// tests: every frame would run the full 10,000 physics steps, which is
// bounded but makes a session minutes long under the sanitizers.
const std::vector<float> kTimeScales = {0, 0.05f, 1, 1, 1, 2, 10, -1, std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN()};

class Session {
 public:
  Session(const Options& o, const GameData& data, const TypeRegistry& types, int number, const fs::path& store)
      : o_(o), data_(data), types_(types), number_(number), store_(store), rng_(o.seed * 1'000'003 + number) {}

  // Answers false after printing what went wrong.
  bool run() {
    start();
    if (!load(pick(data_.build))) return false;
    for (int step = 0; step < o_.steps; ++step) {
      step_ = step;
      if (!act()) return false;
      if (engine_->quit_requested() && !restart(true)) return false;
    }
    engine_.reset();  // an orderly quit
    return true;
  }

 private:
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
  }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  void start() {
    PlatformParts parts;
    const fs::path file = store_;
    parts.make_store = [file](Log& log) { return std::make_unique<SqliteStore>(file, log); };
    auto clock = std::make_unique<ScriptedClock>(LocalDateTime{*to_ticks({2026, 1, 1, 12, 0, 0, 0}), 0});
    clock_ = clock.get();
    parts.clock = std::move(clock);
    parts.random = std::make_unique<ScriptableRandom>(static_cast<uint32_t>(rng_()));
    parts.culture = std::make_unique<IcuCulture>(pick(std::vector<std::string>{"en-US", "fa-IR", "tr-TR"}));
    if (between(0, 1)) parts.phone = Phone{};
    engine_ = std::make_unique<Engine>(types_, data_, std::move(parts));
  }

  bool load(const std::string& scene) {
    ++tally.loads;
    if (auto failure = engine_->load_scene_now(scene)) {
      report("scene " + scene + " does not load: " + failure->message);
      return false;
    }
    return true;
  }

  bool restart(bool orderly) {
    ++tally.restarts;
    if (!orderly)
      if (auto* sqlite = dynamic_cast<SqliteStore*>(&engine_->store())) sqlite->abandon();
    engine_.reset();
    start();
    return load(pick(data_.build));
  }

  // Mostly buttons a player can reach; now and then any button, so the
  // refusals of inactive and non-interactable ones run too.
  std::vector<SceneObject> buttons(bool reachable) const {
    std::vector<SceneObject> out;
    engine_->world().for_each_object([&](SceneObject o) {
      if (o.part<Button>() && (!reachable || (o.active_in_hierarchy() && o.part<Button>()->interactable))) out.push_back(o);
    });
    return out;
  }

  bool act() {
    const int what = between(0, 99);
    if (what < 40) {
      const auto live = buttons(between(0, 9) != 0);
      if (!live.empty()) {
        engine_->click(live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng_)]);
        ++tally.clicks;
      }
    } else if (what < 70) {
      for (int i = between(1, 40); i > 0; --i, ++tally.frames) engine_->run_frame();
    } else if (what < 73) {
      return restart(between(0, 1));
    } else if (what < 77) {
      clock_->advance(pick(std::vector<double>{1, 60, 3600, 43200, 86400 * 3, -3600}));
    } else if (what < 80) {
      engine_->services().time().set_time_scale(pick(kTimeScales));
      engine_->end_step();
    } else if (what < 86) {
      auto& store = engine_->services().store();
      if (between(0, 1)) store.set_int(pick(kIntKeys), pick(std::vector<int32_t>{0, 1, 2, 3, 99999, 100000, -1,
                                                                               std::numeric_limits<int32_t>::max()}));
      else store.set_string(pick(kTextKeys), pick(kTexts));
      if (between(0, 3) == 0) store.flush();
    } else if (what < 93) {
      ad();
    } else {
      InputState input;
      for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        input.axes[axis] = static_cast<float>(between(-10, 10)) / 10.0f;
      if (between(0, 1)) input.held.insert(pick(std::vector<std::string>{"Handbrake", "mouse0", "mouse1", "Home"}));
      if (between(0, 1)) input.down.insert(pick(std::vector<std::string>{"R", "Jump", "mouse2", "End"}));
      input.mouse = {static_cast<float>(between(0, 1280)), static_cast<float>(between(0, 720))};
      engine_->devices().input.set_state(std::move(input));
    }
    return true;
  }

  void ad() {
    std::vector<std::string> placements = {"unknown-placement"};
    for (const char* key : {"ads.rewarded_placement", "ads.interstitial_placement", "ads.wheel_placement"}) {
      const std::string p = engine_->services().deployment().get_string(key, "");
      if (!p.empty()) placements.push_back(p);
    }
    const std::string& p = pick(placements);
    switch (between(0, 3)) {
      case 0: engine_->ads().script_load(p); break;
      case 1: engine_->ads().script_close(p, true); break;
      case 2: engine_->ads().script_close(p, false); break;
      default: engine_->ads().script_error(p, "no fill"); break;
    }
  }

  void report(const std::string& what) const {
    std::fprintf(stderr, "monkey: session %d (seed %llu), step %d: %s\n", number_,
                 static_cast<unsigned long long>(o_.seed), step_, what.c_str());
  }

  const Options& o_;
  const GameData& data_;
  const TypeRegistry& types_;
  int number_;
  fs::path store_;
  std::mt19937_64 rng_;
  std::unique_ptr<Engine> engine_;
  ScriptedClock* clock_ = nullptr;
  int step_ = 0;
};

int current_session = -1;

void on_alarm(int) {
  // Only async-signal-safe calls: the message is built without the heap.
  char text[96];
  const int n = std::snprintf(text, sizeof text, "monkey: session %d hangs\n", current_session);
  if (n > 0) (void)!write(2, text, static_cast<size_t>(n));
  _exit(3);
}

int run(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--game") o.game = value;
    else if (flag == "--seed") o.seed = std::stoull(value);
    else if (flag == "--sessions") o.sessions = std::stoi(value);
    else if (flag == "--steps") o.steps = std::stoi(value);
    else if (flag == "--first") o.first = std::stoi(value);
    else if (flag == "--session-seconds") o.session_seconds = std::stoi(value);
    else {
      std::fprintf(stderr, "monkey: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  const GameData data = GameData::load(o.game);
  TypeRegistry types;
  register_all_components(types);
  std::string pattern = (fs::temp_directory_path() / "zd-monkey-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path dir = pattern;
  signal(SIGALRM, on_alarm);
  int failed = 0;
  for (int s = o.first; s < o.first + o.sessions; ++s) {
    current_session = s;
    alarm(static_cast<unsigned>(o.session_seconds));
    // Each session is a fresh install: its own store file.
    Session session(o, data, types, s, dir / ("settings-" + std::to_string(s) + ".db"));
    if (!session.run()) ++failed;
    alarm(0);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  std::printf("monkey: %d sessions of %d steps from seed %llu (%ld clicks, %ld frames, %ld restarts, %ld scene "
              "loads), %d failed\n",
              o.sessions, o.steps, static_cast<unsigned long long>(o.seed), tally.clicks, tally.frames, tally.restarts,
              tally.loads, failed);
  return failed ? 1 : 0;
}

}  // namespace
}  // namespace zd

int main(int argc, char** argv) {
  try {
    return zd::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "monkey: %s\n", e.what());
    return 2;
  }
}
