/*
 * Plays JSON scenario scripts against a headless engine and gathers what their checks find. The
 * constructor parses the file and applies its top-level members in three phases, with the clock,
 * random source, store folder and first engine made along the way. After that run() passes the
 * steps one by one through play_next() to their vocabulary entries, which act on the session. A
 * failed check is recorded and play goes on, while a thrown error ends the scenario;
 * run_scenario() turns both outcomes into a ScenarioResult. Clock, random source and store file
 * belong to the session, so they outlive an engine restart.
 */
#include "app/scenario_runner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "engine/culture.hpp"
#include "engine/headless_kit.hpp"
#include "engine/random.hpp"
#include "engine/seeding.hpp"
#include "engine/sqlite_store.hpp"
#include "engine/wall_clock.hpp"
#include "engine/world_hash.hpp"

namespace zd {

namespace {
// The replace handler swaps invalid UTF-8 for a replacement character; the default handler would
// throw while a failure is being reported.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace

// The scenario's private store lives here; the folder goes on every way out
// of the session, a constructor that throws half-way included.
class ScenarioSession::TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a mutable buffer, and
    // path_ is set after the folder exists.
    std::string pattern = (std::filesystem::temp_directory_path() / "zd-scenario-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw ScenarioError("cannot make a folder for the scenario's store");
    path_ = pattern;
  }
  ~TempDir() {
    // With an error_code a failed removal is ignored; an exception leaving a destructor would end
    // the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Scenario values name objects by selector; materials come from the scene.
class ScenarioSession::Refs final : public Resolver {
 public:
  explicit Refs(ScenarioSession& s) : s_(s) {}
  SceneObject object(const std::string& id) override {
    SceneObject o = s_.select(id);
    // While a step plays, play_step() or expect() catches this DataError and adds where it
    // happened.
    if (!o) throw DataError("no object " + quoted_name(id) + " in the scene" + s_.selector_hint(id));
    return o;
  }
  MaterialRef material(const std::string& name) override {
    const SceneContext* ctx = s_.engine().scene_context();
    if (ctx)
      if (auto it = ctx->materials.find(name); it != ctx->materials.end()) return it->second;
    throw DataError("no material named " + quoted_name(name) + " in the scene");
  }
  Template prefab(const std::string&) override { throw DataError("templates cannot be given in a scenario"); }
  Template copy_of(const std::string&) override { throw DataError("templates cannot be given in a scenario"); }
  bool has_component(SceneObject o, const std::string& type) override { return component_named(o, type); }
  Json token(SceneObject o) override { return object_token(o); }
  Json token(const MaterialRef& m) override { return material_token(m); }

 private:
  ScenarioSession& s_;
};

ScenarioSession::ScenarioSession(const std::filesystem::path& file, const TypeRegistry& types,
                                 const RunnerOptions& options)
    : file_(file),
      types_(types),
      options_(options),
      vocabulary_(options.vocabulary ? options.vocabulary : &standard_vocabulary()) {
  name_ = file.stem().string();
  try {
    scenario_ = parse_ordered_json_bounded(read_text_file(file), file.string());
  } catch (const LoadError& e) {
    // Rethrown as a ScenarioError so that run_scenario() passes the message on as it is, without
    // putting the file in front of it.
    throw ScenarioError(e.what());
  }
  if (!scenario_.is_object()) error("a scenario file holds an object");
  if (auto n = member("name")) name_ = n->text();
  // Unknown members are refused before the first one is applied, so a misspelt key stops the
  // scenario instead of being dropped unnoticed.
  for (auto it = scenario_.begin(); it != scenario_.end(); ++it)
    if (!vocabulary_->find_member(it.key()))
      error("unknown member " + quoted_name(it.key()) + did_you_mean(it.key(), vocabulary_->member_names()));
  if (!scenario_.contains("steps")) error("missing member \"steps\"");
  member("steps")->list();
  // Set before the members are applied, because set_seed() then leaves the command's seed in
  // place.
  if (options_.seed) seed_given_ = options_.seed;

  apply_members(MemberPhase::Data);
  // Loads the default game unless a Data member already chose one, so that bad game data is
  // reported before the Platform members run.
  game();
  apply_members(MemberPhase::Platform);
  // Checked after the two phases that run before the engine exists and before make_engine() hands
  // config_ over. NaN and infinity fail the first test, zero and negatives the second.
  if (!std::isfinite(config_.frame) || !(config_.frame > 0)) error("\"frame\" must be a finite number above 0");
  if (!std::isfinite(config_.fixed) || !(config_.fixed > 0)) error("\"fixed\" must be a finite number above 0");
  // A fresh seed is kept in seed_ as well, so result() can report it and the run can be replayed.
  seed_ = seed_given_ ? *seed_given_ : fresh_seed();
  // An explicit start wins. A seeded run without one uses seeded_clock_start(), and the machine's
  // clock is the fallback for an unseeded run.
  if (clock_start_) clock_ = std::make_unique<ScriptedClock>(*clock_start_);
  else if (seed_given_) clock_ = std::make_unique<ScriptedClock>(seeded_clock_start());
  else clock_ = std::make_unique<ScriptedClock>(ScriptedClock::from_machine());
  random_ = seeded_random(seed_);
  // Built and thrown away: a culture that cannot be made is reported here under its own label,
  // before an engine depends on it.
  try {
    IcuCulture probe(culture_);
  } catch (const std::exception& e) {
    error("culture: " + std::string(e.what()));
  }

  // The order matters from here: the store file lies in the folder, make_engine() reads
  // store_file_, clock_ and random_, and the Engine members need a live engine.
  store_dir_ = std::make_unique<TempDir>();
  store_file_ = store_dir_->path() / "settings.db";
  refs_ = std::make_unique<Refs>(*this);
  make_engine();
  apply_members(MemberPhase::Engine);
}

// Members declared after engine_ would otherwise be destroyed before it; resetting it here lets
// the engine go while the whole session still stands.
ScenarioSession::~ScenarioSession() { engine_.reset(); }

void ScenarioSession::apply_members(MemberPhase phase) {
  // Registration order, not file order: a member may rely on one before it
  // (the scenes on the game, the build on the scenes).
  for (const auto& m : vocabulary_->members())
    if (m.phase == phase && m.apply)
      if (auto a = member(m.name)) m.apply(*this, *a);
}

std::optional<Arg> ScenarioSession::member(std::string_view name) const {
  auto it = scenario_.find(name);
  if (it == scenario_.end()) return std::nullopt;
  return Arg(*this, *it, std::string(name));
}

// On return game_ is set, since use_game() either fills it or leaves by error().
GameData& ScenarioSession::game() {
  if (!game_) use_game(options_.default_game);
  return *game_;
}

void ScenarioSession::use_game(const std::filesystem::path& dir) {
  try {
    game_ = GameData::load(dir);
  } catch (const LoadError& e) {
    error(e.what());
  } catch (const std::filesystem::filesystem_error& e) {
    error("game " + dir.string() + ": " + e.what());
  }
}

void ScenarioSession::set_seed(uint64_t seed) {
  // The command's seed replays a run, so it wins over the file's.
  if (!options_.seed) seed_given_ = seed;
}

void ScenarioSession::set_clock_start(LocalDateTime start) { clock_start_ = start; }

void ScenarioSession::error(const std::string& message) const {
  const std::string where = step_ ? " step " + std::to_string(step_) : "";
  throw ScenarioError(file_.string() + where + ": " + message);
}

void ScenarioSession::check_interrupted() const {
  if (options_.interrupted && options_.interrupted->load()) throw ScenarioInterrupted();
}

// Runs for the first engine and again for each restart. Clock, random source, store file and game
// data are the session's own, so a new engine carries on with them. store_ is a borrowed pointer
// that the on_store callback fills in.
void ScenarioSession::make_engine() {
  HeadlessSetup setup;
  setup.store = store_file_;
  setup.on_store = [this](SqliteStore& s) { store_ = &s; };
  setup.shared_clock = clock_.get();
  setup.shared_random = random_.get();
  setup.culture = culture_;
  PlatformParts parts = headless_parts(setup);
  // The vocabulary adjusts the parts first and the front end's hook last, so the hook can override
  // what the vocabulary set. Both must act before the parts are moved into the engine.
  for (const auto& f : vocabulary_->configures()) f(*this, parts);
  if (options_.hooks.configure) options_.hooks.configure(*this, parts);
  engine_ = std::make_unique<Engine>(types_, game(), std::move(parts), config_);
  // The hook keeps a raw pointer, which holds because clock_ is declared before engine_ and is not
  // replaced after the constructor.
  auto* clock = clock_.get();
  engine_->set_frame_hook([clock](double unscaled) { clock->advance(unscaled); });
  // Run after engine_ is assigned, so these callbacks can also reach the engine through the
  // session.
  for (const auto& f : vocabulary_->starts()) f(*this, *engine_);
}

// Everything still wanted from the engine is taken before the reset: pending loads and sounds, the
// quality level and the log, whose lines are a reference into the engine. A disorderly end calls
// abandon() on the store while the engine still exists. store_ stays null until make_engine() sets
// it again.
void ScenarioSession::end_engine(bool orderly) {
  after_frames();
  const int quality = engine_->quality_level();
  if (!orderly) store_->abandon();
  const auto& lines = engine_->log().lines();
  past_log_.insert(past_log_.end(), lines.begin(), lines.end());
  engine_.reset();
  store_ = nullptr;
  config_.quality = quality;  // the platform keeps its quality level
}

void ScenarioSession::restart(bool orderly) {
  end_engine(orderly);
  make_engine();
}

// Results are collected after each frame, so a failed scene load stops the run at that frame and
// before the frame hook sees it. A count of zero or less runs nothing.
void ScenarioSession::run_frames(int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    check_interrupted();
    engine_->run_frame();
    after_frames();
    if (options_.hooks.on_frame) options_.hooks.on_frame(*this);
  }
}

void ScenarioSession::screenshot(const std::string& name) {
  if (options_.hooks.on_screenshot) options_.hooks.on_screenshot(*this, name);
}

void ScenarioSession::note_ignored_click(const std::string& reason) { ignored_.push_back({step_, reason}); }

// Lines of ended engines come first, then those of the current one. An index into the result
// therefore keeps its meaning across a restart: with 40 past lines, index 42 is the current
// engine's third line.
std::vector<std::string> ScenarioSession::log_lines() const {
  std::vector<std::string> all = past_log_;
  const auto& lines = engine_->log().lines();
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

std::vector<std::string> ScenarioSession::log_window() const {
  const auto all = log_lines();
  // The clamp keeps the start iterator within the list; a start beyond the end gives an empty
  // window.
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(window_start_, all.size())), all.end()};
}

// Hands over what has gathered since the last call and leaves the list empty, so one load is not
// given to two checks.
std::vector<Json> ScenarioSession::take_loads() { return std::exchange(loads_, {}); }
std::vector<Engine::Played> ScenarioSession::take_played() { return std::exchange(played_, {}); }

// rfind with position 0 is a prefix test. "name:Door" drops 5 characters and looks for "Door",
// "tag:enemy" drops 4 and looks for "enemy"; anything else is looked up as a scene id.
SceneObject ScenarioSession::select(const std::string& sel) const {
  SceneObject found;
  if (sel.rfind("name:", 0) == 0 || sel.rfind("tag:", 0) == 0) {
    const bool by_name = sel[0] == 'n';
    const std::string want = sel.substr(by_name ? 5 : 4);
    engine_->world().for_each_object([&](SceneObject o) {
      // The walk visits all objects, so testing found keeps the first match rather than the last.
      if (!found && (by_name ? o.name() : o.tag()) == want) found = o;
    });
    return found;
  }
  // With no scene context, or an id it does not hold, the handle returned is the invalid default.
  if (const SceneContext* ctx = engine_->scene_context())
    if (auto it = ctx->ids.find(sel); it != ctx->ids.end()) return it->second;
  return found;
}

size_t ScenarioSession::count(const std::string& sel) const {
  if (sel.rfind("name:", 0) == 0 || sel.rfind("tag:", 0) == 0) {
    const bool by_name = sel[0] == 'n';
    const std::string want = sel.substr(by_name ? 5 : 4);
    size_t n = 0;
    engine_->world().for_each_object([&](SceneObject o) {
      if ((by_name ? o.name() : o.tag()) == want) ++n;
    });
    return n;
  }
  // Ids are map keys, so one names at most a single object.
  return select(sel).valid() ? 1 : 0;
}

std::string ScenarioSession::selector_hint(const std::string& sel) const {
  std::vector<std::string> known;
  if (sel.rfind("name:", 0) == 0 || sel.rfind("tag:", 0) == 0) {
    const bool by_name = sel[0] == 'n';
    engine_->world().for_each_object([&](SceneObject o) {
      // Candidates carry the same prefix as the selector, so they are compared like with like and
      // the suggestion can be pasted into the scenario.
      known.push_back((by_name ? "name:" : "tag:") + (by_name ? o.name() : o.tag()));
    });
  } else if (const SceneContext* ctx = engine_->scene_context()) {
    for (const auto& [id, o] : ctx->ids) known.push_back(id);
  }
  return did_you_mean(sel, known);
}

SceneObject ScenarioSession::target(const Arg& selector, const std::string& check) {
  const std::string sel = selector.text();
  SceneObject o = select(sel);
  // fail_text() stores its strings as given, so they are turned into JSON text here, with the hint
  // added outside the quotes.
  if (!o) fail_text(check, dump(Json("an object " + sel)), dump(Json("none")) + selector_hint(sel));
  return o;
}

const TypeInfo& ScenarioSession::component_type(const Arg& name) const {
  const std::string type = name.text();
  if (const TypeInfo* info = types_.find(type)) return *info;
  std::vector<std::string> known;
  for (const auto& [n, t] : types_.all()) known.push_back(n);
  name.error("unknown component type " + quoted_name(type) + did_you_mean(type, known));
}

Resolver& ScenarioSession::resolver() { return *refs_; }

// The extra 1e-12 absorbs rounding when the tolerance is 0: 0.1 + 0.2 still matches 0.3. At the
// default 1e-4, 1.00005 matches 1 and 1.001 does not. NaN matches nothing.
bool ScenarioSession::near(double a, double b) const { return std::fabs(a - b) <= tolerance_ + 1e-12; }

// Recurses so that the tolerance reaches numbers at any depth: [1, 2.00005] matches [1, 2].
// Integers and floats compare as doubles.
bool ScenarioSession::same(const Json& wanted, const Json& found) const {
  if (wanted.is_number() && found.is_number()) return near(wanted.get<double>(), found.get<double>());
  if (wanted.is_array() && found.is_array()) {
    if (wanted.size() != found.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
      if (!same(wanted[i], found[i])) return false;
    return true;
  }
  if (wanted.is_object() && found.is_object()) {
    // Equal sizes plus every wanted key being found means the key sets are the same; the order of
    // keys does not count.
    if (wanted.size() != found.size()) return false;
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
      if (!found.contains(it.key()) || !same(it.value(), found[it.key()])) return false;
    return true;
  }
  return wanted == found;
}

namespace {
// Object stand-ins read better by name in a failure line.
Json readable(const Json& j, const World& world) {
  if (j.is_object() && j.contains("object") && j.contains("generation")) {
    // The generation must match too, since an index alone may by now stand for another object; a
    // mismatch reads as removed.
    const SceneObject o = world.handle(j["object"].get<uint32_t>());
    if (o && o.generation() == j["generation"].get<uint32_t>()) return "object " + o.name();
    return "a removed object";
  }
  if (j.is_object() && j.contains("material") && j.contains("instance")) return "material " + j["material"].get<std::string>();
  if (j.is_array() || j.is_object()) {
    // Works on a copy, so the value a check passed in stays as it was.
    Json out = j;
    for (auto& e : out) e = readable(e, world);
    return out;
  }
  return j;
}
}  // namespace

// Turned into text at once, because an object named here may be gone by the time the failures are
// shown.
void ScenarioSession::fail(const std::string& check, const Json& wanted, const Json& found) {
  failures_.push_back({step_, check, dump(readable(wanted, engine_->world())), dump(readable(found, engine_->world()))});
}

void ScenarioSession::fail_text(const std::string& check, const std::string& wanted, const std::string& found) {
  failures_.push_back({step_, check, wanted, found});
}

// Moves what the engine and random source noted into the session. It runs after each frame, after
// each step and before an engine ends, so results land under the step that caused them.
void ScenarioSession::after_frames() {
  // A load error not marked bad_data is dropped here and does not end the scenario.
  if (auto err = engine_->take_load_error(); err && err->bad_data) error("scene load failed: " + err->message);
  // A load is kept in the form it was asked for, as an index such as 2 or a name such as "level1",
  // for checks to compare.
  for (const auto& r : engine_->take_load_requests())
    loads_.push_back(r.by_index() ? Json(r.index) : Json(r.name));
  for (const auto& o : engine_->take_played()) played_.push_back(o);
  // A draw outside its range counts as a failed check, so play goes on.
  for (const auto& f : random_->take_failures()) fail_text("random", "a draw within the range asked for", f);
}

// Reading a missing key through a const object is undefined; the constructor has made sure "steps"
// is there.
size_t ScenarioSession::step_count() const { return scenario_["steps"].size(); }

bool ScenarioSession::play_next() {
  const OrderedJson& steps = scenario_["steps"];
  if (next_ >= steps.size()) return false;
  check_interrupted();
  // next_ counts the steps begun and step_ is the 1-based number shown in messages: the first call
  // sets both to 1 and plays steps[0]. They advance before the step runs, so an error names the
  // step that raised it.
  step_ = ++next_;
  if (options_.hooks.on_step) options_.hooks.on_step(*this, step_, steps[step_ - 1]);
  play_step(steps[step_ - 1]);
  after_frames();
  // Taken after after_frames(), so a failed load ends the scenario before a digest is made.
  if (next_ == steps.size() && options_.hash) hash_ = world_hash(*engine_);
  return true;
}

void ScenarioSession::run() {
  while (play_next()) {
  }
  // With no steps play_next() returns before its own digest, so it is taken here.
  if (step_count() == 0 && options_.hash) hash_ = world_hash(*engine_);
}

ScenarioResult ScenarioSession::result() const {
  ScenarioResult r;
  r.name = name_;
  r.file = file_;
  r.failures = failures_;
  r.seed = seed_;
  r.seeded = seed_given_.has_value();
  r.hash = hash_;
  r.ignored_clicks = ignored_;
  return r;
}

// The single key is the kind and its value the argument: {"screenshot": "start"} runs the entry
// "screenshot" with "start". A DataError gains file, step and kind here, while a ScenarioError
// passes through with its own message.
void ScenarioSession::play_step(const OrderedJson& step) {
  if (!step.is_object() || step.size() != 1)
    error("a step has exactly one member, got " + shown_json(step));
  const std::string kind = step.begin().key();
  const VocabularyEntry* entry = vocabulary_->find_step(kind);
  if (!entry) error("unknown step " + quoted_name(kind) + did_you_mean(kind, vocabulary_->step_names()));
  try {
    entry->run(*this, Arg(*this, step.begin().value(), kind));
  } catch (const DataError& ex) {
    error(kind + ": " + ex.what());
  }
}

void ScenarioSession::expect(const Arg& checks) {
  checks.map();
  // Reset for each expect, so one block's tolerance does not leak into the next.
  tolerance_ = 1e-4;
  if (auto t = checks.get("tolerance")) tolerance_ = t->non_negative();
  window_start_ = log_window_;
  close_log_window_ = false;
  checks.each_member([&](const std::string& name, const Arg& value) {
    const VocabularyEntry* entry = vocabulary_->find_check(name);
    if (!entry) error("unknown check " + quoted_name(name) + did_you_mean(name, vocabulary_->check_names()));
    try {
      entry->run(*this, value);
    } catch (const DataError& ex) {
      value.error(ex.what());
    }
  });
  if (close_log_window_) log_window_ = log_lines().size();
}

ScenarioResult run_scenario(const std::filesystem::path& file, const TypeRegistry& types,
                            const RunnerOptions& options) {
  auto errored = [&](const std::string& message) {
    ScenarioResult r;
    r.name = scenario_name(file);
    r.file = file;
    r.error = message;
    return r;
  };
  // Declared outside the try so the handlers can ask for its name and step. It is still null when
  // the constructor threw, and the name is then read from the file again.
  std::unique_ptr<ScenarioSession> session;
  try {
    session = std::make_unique<ScenarioSession>(file, types, options);
    session->run();
    return session->result();
  } catch (const ScenarioInterrupted&) {
    // Must come before the std::exception handler, which would otherwise turn an interruption into
    // an ordinary result.
    throw;
  } catch (const ScenarioError& e) {
    auto r = errored(e.what());
    if (session) r.name = session->name();
    return r;
  } catch (const std::exception& e) {
    // Whatever else a scenario's data provokes is still this file's error.
    const std::string where = session && session->step() ? " step " + std::to_string(session->step()) : "";
    auto r = errored(file.string() + where + ": " + e.what());
    if (session) r.name = session->name();
    return r;
  }
}

// Any failure falls through to the stem, so "jump.json" that cannot be parsed is called "jump". An
// absent or non-text name ends the same way.
std::string scenario_name(const std::filesystem::path& file) {
  try {
    const OrderedJson j = parse_ordered_json_bounded(read_text_file(file), file.string());
    if (j.is_object() && j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
  } catch (const std::exception&) {
  }
  return file.stem().string();
}

std::vector<std::filesystem::path> collect_scenarios(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> out;
  for (const auto& p : paths) {
    // A path that is not a folder is taken whatever its extension, and a missing one too, so that
    // playing it reports the error.
    if (!std::filesystem::is_directory(p)) {
      out.push_back(p);
      continue;
    }
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::recursive_directory_iterator(p); it != std::filesystem::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "fixtures") {
        // Stops the iterator from entering this folder on its next increment. A folder passed in
        // directly is searched even when it is itself called "fixtures".
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
    }
    // Directory order is unspecified, so each folder's files are sorted; the order of the given
    // paths is kept.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

}  // namespace zd
