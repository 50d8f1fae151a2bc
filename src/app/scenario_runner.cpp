#include "app/scenario_runner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <unistd.h>

#include "engine/culture.hpp"
#include "engine/headless_kit.hpp"
#include "engine/random.hpp"
#include "engine/seeding.hpp"
#include "engine/sqlite_store.hpp"
#include "engine/wall_clock.hpp"
#include "engine/world_hash.hpp"
#include "platform/datetime.hpp"

namespace zd {

namespace {

const std::vector<std::string> kMembers = {"name",    "game", "scenes",     "build",   "frame",
                                           "fixed",   "clock", "culture",   "store",   "deployment",
                                           "quality", "screen", "seed", "steps"};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::filesystem::path make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zd-scenario-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw ScenarioError("cannot make a folder for the scenario's store");
  return pattern;
}

double number(const Json& j, const std::string& what) {
  if (!j.is_number()) throw ScenarioError(what + ": expected a number, got " + describe_json(j));
  return j.get<double>();
}

std::string text(const Json& j, const std::string& what) {
  if (!j.is_string()) throw ScenarioError(what + ": expected a text, got " + describe_json(j));
  return j.get<std::string>();
}

const Json& member(const Json& j, const char* name, const std::string& what) {
  if (!j.is_object() || !j.contains(name)) throw ScenarioError(what + ": missing " + quoted(name));
  return j[name];
}

}  // namespace

// Scenario values name objects by selector; materials come from the scene.
class ScenarioSession::Refs final : public Resolver {
 public:
  explicit Refs(ScenarioSession& s) : s_(s) {}
  SceneObject object(const std::string& id) override {
    SceneObject o = s_.select(id);
    if (!o) throw DataError("no object " + quoted(id) + " in the scene");
    return o;
  }
  MaterialRef material(const std::string& name) override {
    const SceneContext* ctx = s_.engine().scene_context();
    if (ctx)
      if (auto it = ctx->materials.find(name); it != ctx->materials.end()) return it->second;
    throw DataError("no material named " + quoted(name) + " in the scene");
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
    : file_(file), types_(types), options_(options) {
  try {
    scenario_ = read_json_file(file);
  } catch (const LoadError& e) {
    throw ScenarioError(e.what());
  }
  if (!scenario_.is_object()) error("a scenario file holds an object");
  name_ = file.stem().string();
  if (scenario_.contains("name")) name_ = text(scenario_["name"], "name");
  for (auto it = scenario_.begin(); it != scenario_.end(); ++it) {
    const bool known = std::find(kMembers.begin(), kMembers.end(), it.key()) != kMembers.end() ||
                       (options_.extensions &&
                        std::find(options_.extensions->members.begin(), options_.extensions->members.end(),
                                  it.key()) != options_.extensions->members.end());
    if (!known) {
      error("unknown member " + quoted(it.key()));
    }
  }
  if (!scenario_.contains("steps") || !scenario_["steps"].is_array()) error("\"steps\" must be a list of steps");

  const auto base = file.parent_path();
  const auto game_dir = scenario_.contains("game") ? base / text(scenario_["game"], "game") : options_.default_game;
  try {
    game_ = GameData::load(game_dir);
  } catch (const LoadError& e) {
    error(e.what());
  }
  if (scenario_.contains("scenes")) {
    const Json& scenes = scenario_["scenes"];
    if (!scenes.is_object()) error("\"scenes\" must map scene names to files");
    for (auto it = scenes.begin(); it != scenes.end(); ++it) {
      const auto path = base / text(it.value(), "scenes." + it.key());
      if (!std::filesystem::exists(path)) error("scene " + quoted(it.key()) + ": no file " + path.string());
      game_.scene_files[it.key()] = path;
      if (game_.index_of(it.key()) < 0) game_.build.push_back(it.key());
    }
  }
  if (scenario_.contains("build")) {
    const Json& build = scenario_["build"];
    if (!build.is_array()) error("\"build\" must be a list of scene names");
    game_.build.clear();
    for (const auto& s : build) {
      const std::string n = text(s, "build");
      if (!game_.scene_files.count(n)) error("build: scene " + quoted(n) + " has no file");
      game_.build.push_back(n);
    }
  }
  if (scenario_.contains("deployment")) {
    if (!scenario_["deployment"].is_object()) error("\"deployment\" must be an object");
    merge_json(game_.deployment, scenario_["deployment"]);
  }
  if (scenario_.contains("frame")) config_.frame = number(scenario_["frame"], "frame");
  if (scenario_.contains("fixed")) config_.fixed = number(scenario_["fixed"], "fixed");
  if (!(config_.frame > 0) || !(config_.fixed > 0)) error("\"frame\" and \"fixed\" must be above 0");
  if (scenario_.contains("quality")) {
    const Json& q = scenario_["quality"];
    if (!q.is_number_integer() || q.get<int>() < 0 || q.get<int>() > 3) error("\"quality\" must be 0 to 3");
    config_.quality = q.get<int>();
  }
  if (scenario_.contains("screen")) {
    const Json& sc = scenario_["screen"];
    if (!sc.is_array() || sc.size() != 2 || !sc[0].is_number() || !sc[1].is_number())
      error("\"screen\" must be [width, height]");
  }
  if (scenario_.contains("seed")) {
    const Json& sd = scenario_["seed"];
    if (!sd.is_number_unsigned() && !(sd.is_number_integer() && sd.get<int64_t>() >= 0))
      error("\"seed\" must be a whole number from 0 up");
    seed_ = sd.get<uint64_t>();
    seeded_ = true;
  }
  if (options_.seed) {
    seed_ = *options_.seed;
    seeded_ = true;
  }
  if (!seeded_) seed_ = fresh_seed();
  if (scenario_.contains("clock")) {
    const auto parsed = parse_iso8601(text(scenario_["clock"], "clock"));
    if (!parsed) error("\"clock\" is not an ISO 8601 date and time: " + scenario_["clock"].dump());
    clock_ = std::make_unique<ScriptedClock>(LocalDateTime{parsed->ticks, parsed->offset_minutes.value_or(0)});
  } else if (seeded_) {
    clock_ = std::make_unique<ScriptedClock>(seeded_clock_start());
  } else {
    clock_ = std::make_unique<ScriptedClock>(ScriptedClock::from_machine());
  }
  random_ = seeded_random(seed_);
  if (scenario_.contains("culture")) culture_ = text(scenario_["culture"], "culture");
  try {
    IcuCulture probe(culture_);
  } catch (const std::exception& e) {
    error("\"culture\": " + std::string(e.what()));
  }

  store_dir_ = make_temp_dir();
  store_file_ = store_dir_ / "settings.db";
  refs_ = std::make_unique<Refs>(*this);
  make_engine();
  if (scenario_.contains("store")) {
    const Json& st = scenario_["store"];
    if (!st.is_object()) error("\"store\" must map keys to values");
    for (auto it = st.begin(); it != st.end(); ++it) {
      if (it.value().is_number_integer()) {
        const int64_t v = it.value().get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) error("store." + it.key() + ": outside the 32-bit range");
        store_->seed(it.key(), static_cast<int32_t>(v));
      } else if (it.value().is_string()) {
        store_->seed(it.key(), it.value().get<std::string>());
      } else {
        error("store." + it.key() + ": expected an integer or a text");
      }
    }
  }
}

ScenarioSession::~ScenarioSession() {
  engine_.reset();
  std::error_code ec;
  if (!store_dir_.empty()) std::filesystem::remove_all(store_dir_, ec);
}

void ScenarioSession::error(const std::string& message) const {
  const std::string where = step_ ? " step " + std::to_string(step_) : "";
  throw ScenarioError(file_.string() + where + ": " + message);
}

void ScenarioSession::make_engine() {
  HeadlessSetup setup;
  setup.store = store_file_;
  setup.on_store = [this](SqliteStore& s) { store_ = &s; };
  setup.shared_clock = clock_.get();
  setup.shared_random = random_.get();
  setup.culture = culture_;
  PlatformParts parts = headless_parts(setup);
  if (options_.extensions)
    for (const auto& f : options_.extensions->configure) f(*this, parts);
  engine_ = std::make_unique<Engine>(types_, game_, std::move(parts), config_);
  auto* clock = clock_.get();
  engine_->set_frame_hook([clock](double unscaled) { clock->advance(unscaled); });
  if (options_.extensions)
    for (const auto& f : options_.extensions->started) f(*this, *engine_);
}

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

std::vector<std::string> ScenarioSession::log_lines() const {
  std::vector<std::string> all = past_log_;
  const auto& lines = engine_->log().lines();
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

SceneObject ScenarioSession::select(const std::string& sel) const {
  SceneObject found;
  if (sel.rfind("name:", 0) == 0 || sel.rfind("tag:", 0) == 0) {
    const bool by_name = sel[0] == 'n';
    const std::string want = sel.substr(by_name ? 5 : 4);
    engine_->world().for_each_object([&](SceneObject o) {
      if (!found && (by_name ? o.name() : o.tag()) == want) found = o;
    });
    return found;
  }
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
  return select(sel).valid() ? 1 : 0;
}

Resolver& ScenarioSession::resolver() { return *refs_; }

bool ScenarioSession::near(double a, double b) const { return std::fabs(a - b) <= tolerance_ + 1e-12; }

bool ScenarioSession::same(const Json& wanted, const Json& found) const {
  if (wanted.is_number() && found.is_number()) return near(wanted.get<double>(), found.get<double>());
  if (wanted.is_array() && found.is_array()) {
    if (wanted.size() != found.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i)
      if (!same(wanted[i], found[i])) return false;
    return true;
  }
  if (wanted.is_object() && found.is_object()) {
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
    const SceneObject o = world.handle(j["object"].get<uint32_t>());
    if (o && o.generation() == j["generation"].get<uint32_t>()) return "object " + o.name();
    return "a removed object";
  }
  if (j.is_object() && j.contains("material") && j.contains("instance")) return "material " + j["material"].get<std::string>();
  if (j.is_array() || j.is_object()) {
    Json out = j;
    for (auto& e : out) e = readable(e, world);
    return out;
  }
  return j;
}
}  // namespace

void ScenarioSession::fail(const std::string& check, const Json& wanted, const Json& found) {
  failures_.push_back({step_, check, readable(wanted, engine_->world()).dump(), readable(found, engine_->world()).dump()});
}

void ScenarioSession::fail_text(const std::string& check, const std::string& wanted, const std::string& found) {
  failures_.push_back({step_, check, wanted, found});
}

void ScenarioSession::after_frames() {
  if (auto err = engine_->take_load_error(); err && err->bad_data) error("scene load failed: " + err->message);
  for (const auto& r : engine_->take_load_requests())
    loads_.push_back(r.by_index() ? Json(r.index) : Json(r.name));
  for (const auto& o : engine_->take_played()) played_.push_back(o);
  for (const auto& f : random_->take_failures()) fail_text("random", "a draw within the range asked for", f);
}

void ScenarioSession::run() {
  const Json& steps = scenario_["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    step_ = i + 1;
    play_step(steps[i]);
    after_frames();
  }
  if (options_.hash) hash_ = world_hash(*engine_);
}

ScenarioResult ScenarioSession::result() const { return {name_, file_, failures_, seed_, seeded_, hash_}; }

void ScenarioSession::play_step(const Json& step) {
  if (!step.is_object() || step.size() != 1) error("a step has exactly one member");
  const std::string kind = step.begin().key();
  const Json& v = step.begin().value();
  Engine& e = *engine_;

  auto needs = [&](const Json& j, const char* m) -> const Json& { return member(j, m, kind); };
  auto target_of = [&](const std::string& sel, const std::string& what) -> SceneObject {
    SceneObject o = select(sel);
    if (!o) fail(what, "an object " + sel, "none");
    return o;
  };

  try {
    if (kind == "load") {
      if (auto err = e.load_scene_now(text(v, "load"))) error("cannot load scene " + quoted(v.get<std::string>()) + ": " + err->message);
    } else if (kind == "frames" || kind == "seconds") {
      int64_t n = 0;
      if (kind == "frames") {
        if (!v.is_number_integer() || v.get<int64_t>() < 0) error("\"frames\" must be a whole number of frames");
        n = v.get<int64_t>();
      } else {
        const double s = number(v, "seconds");
        if (s < 0) error("\"seconds\" must not be negative");
        n = std::llround(s / config_.frame);
      }
      for (int64_t i = 0; i < n; ++i) {
        e.run_frame();
        after_frames();
      }
    } else if (kind == "click") {
      if (SceneObject o = target_of(text(v, "click"), "click")) {
        // An inactive or non-interactable button is a click that reaches
        // nothing; only a missing button is a fault of the scenario.
        if (!o.button()) fail("click", "a button on " + v.get<std::string>(), "none");
        else e.click(o);
      }
    } else if (kind == "call" || kind == "set") {
      const std::string sel = text(needs(v, "target"), kind + ".target");
      const std::string type = text(needs(v, "component"), kind + ".component");
      const TypeInfo* info = types_.find(type);
      if (!info) error("unknown component type " + quoted(type));
      if (kind == "call") {
        const std::string opname = text(needs(v, "op"), "call.op");
        const OpInfo* op = info->op(opname);
        if (!op) error(type + " has no operation " + quoted(opname));
        if (SceneObject o = target_of(sel, "call")) {
          if (Component* c = component_named(o, type)) {
            auto call = op->bind(v.contains("args") ? v["args"] : Json::array(), *refs_);
            call(*c);
            e.end_step();
          } else {
            fail("call", "a " + type + " on " + sel, "none");
          }
        }
      } else {
        const std::string fname = text(needs(v, "field"), "set.field");
        const FieldInfo* f = info->field(fname);
        if (!f) error(type + " has no field " + quoted(fname));
        if (!f->writable || !f->set) error(type + "." + fname + " cannot be written");
        if (SceneObject o = target_of(sel, "set")) {
          if (Component* c = component_named(o, type)) {
            f->set(*c, needs(v, "value"), *refs_);
            e.end_step();
          } else {
            fail("set", "a " + type + " on " + sel, "none");
          }
        }
      }
    } else if (kind == "type") {
      const std::string sel = text(needs(v, "target"), "type.target");
      const std::string t = text(needs(v, "text"), "type.text");
      if (SceneObject o = target_of(sel, "type")) {
        if (InputField* in = o.input()) in->text = t;
        else if (TextLabel* l = o.text()) l->text = t;
        else fail("type", "an input field or text label on " + sel, "none");
        e.end_step();
      }
    } else if (kind == "slider") {
      const std::string sel = text(needs(v, "target"), "slider.target");
      const double value = number(needs(v, "value"), "slider.value");
      if (SceneObject o = target_of(sel, "slider")) {
        if (Slider* s = o.slider()) s->set_value(static_cast<float>(value));
        else fail("slider", "a slider on " + sel, "none");
        e.end_step();
      }
    } else if (kind == "trigger") {
      const std::string phase = text(needs(v, "phase"), "trigger.phase");
      World::TriggerPhase p;
      if (phase == "enter") p = World::TriggerPhase::Enter;
      else if (phase == "stay") p = World::TriggerPhase::Stay;
      else if (phase == "exit") p = World::TriggerPhase::Exit;
      else error("trigger.phase must be enter, stay or exit");
      int64_t repeat = 1;
      if (v.contains("steps")) {
        if (!v["steps"].is_number_integer() || v["steps"].get<int64_t>() < 1) error("trigger.steps must be 1 or more");
        if (p != World::TriggerPhase::Stay) error("trigger.steps applies to the stay phase only");
        repeat = v["steps"].get<int64_t>();
      }
      SceneObject vol = target_of(text(needs(v, "volume"), "trigger.volume"), "trigger");
      SceneObject other = target_of(text(needs(v, "other"), "trigger.other"), "trigger");
      if (vol && other)
        for (int64_t i = 0; i < repeat; ++i) {
          e.world().deliver_trigger(vol, other, p);
          e.end_step();
        }
    } else if (kind == "collide") {
      SceneObject a = target_of(text(needs(v, "object"), "collide.object"), "collide");
      SceneObject b = target_of(text(needs(v, "other"), "collide.other"), "collide");
      if (a && b) {
        e.world().deliver_collision(a, b);
        e.end_step();
      }
    } else if (kind == "move") {
      Vec3 to;
      try {
        Codec<Vec3>::decode(needs(v, "to"), to, *refs_);
      } catch (const DataError& ex) {
        error(std::string("move.to: ") + ex.what());
      }
      if (SceneObject o = target_of(text(needs(v, "target"), "move.target"), "move")) o.set_position(to);
    } else if (kind == "time_scale") {
      const double s = number(v, "time_scale");
      if (s < 0) error("time_scale must not be negative");
      e.services().time().set_time_scale(static_cast<float>(s));
      e.end_step();
    } else if (kind == "random") {
      if (!v.is_array()) error("\"random\" must be a list of integers");
      std::vector<int32_t> values;
      for (const auto& x : v) {
        if (!x.is_number_integer()) error("\"random\" must be a list of integers");
        values.push_back(x.get<int32_t>());
      }
      random_->script(std::move(values));
    } else if (kind == "store") {
      if (!v.is_object()) error("\"store\" must map keys to values");
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.value().is_number_integer()) {
          const int64_t n = it.value().get<int64_t>();
          if (n < INT32_MIN || n > INT32_MAX) error("store." + it.key() + ": outside the 32-bit range");
          e.store().set_int(it.key(), static_cast<int32_t>(n));
        } else if (it.value().is_string()) {
          e.store().set_string(it.key(), it.value().get<std::string>());
        } else {
          error("store." + it.key() + ": expected an integer or a text");
        }
      }
      e.end_step();
    } else if (kind == "clock") {
      if (v.contains("advance")) {
        clock_->advance(number(v["advance"], "clock.advance"));
      } else if (v.contains("set")) {
        const auto parsed = parse_iso8601(text(v["set"], "clock.set"));
        if (!parsed) error("clock.set is not an ISO 8601 date and time");
        const auto local = to_local(*parsed, *clock_);
        if (!local) error("clock.set lies outside the calendar's range");
        clock_->set(*local);
      } else {
        error("\"clock\" needs \"advance\" or \"set\"");
      }
    } else if (kind == "restart") {
      const std::string how = text(v, "restart");
      if (how != "abrupt" && how != "orderly") error("restart must be \"abrupt\" or \"orderly\"");
      end_engine(how == "orderly");
      make_engine();
    } else if (kind == "expect") {
      expect(v);
    } else if (options_.extensions && options_.extensions->steps.count(kind)) {
      options_.extensions->steps.at(kind)(*this, v);
    } else {
      error("unknown step " + quoted(kind));
    }
  } catch (const DataError& ex) {
    error(kind + ": " + ex.what());
  }
}

void ScenarioSession::expect(const Json& ex) {
  if (!ex.is_object()) error("\"expect\" must be an object of checks");
  tolerance_ = 1e-4;
  if (ex.contains("tolerance")) tolerance_ = number(ex["tolerance"], "tolerance");
  Engine& e = *engine_;

  auto each = [&](const char* name, auto&& fn) {
    if (!ex.contains(name)) return;
    const Json& m = ex[name];
    if (!m.is_object()) error(std::string("expect.") + name + " must map selectors to values");
    for (auto it = m.begin(); it != m.end(); ++it) {
      SceneObject o = select(it.key());
      const std::string check = std::string(name) + " " + it.key();
      if (!o) {
        fail(check, it.value(), "no such object");
        continue;
      }
      fn(check, o, it.value());
    }
  };
  auto vec_of = [&](const std::vector<float>& v) {
    Json j = Json::array();
    for (float f : v) j.push_back(f);
    return j;
  };
  auto color_json = [&](Color c) { return vec_of({c.r, c.g, c.b, c.a}); };
  auto compare = [&](const std::string& check, const Json& wanted, const Json& found) {
    if (!same(wanted, found)) fail(check, wanted, found);
  };

  static const std::vector<std::string> kBuiltin = {
      "tolerance", "scene",  "time_scale", "store", "durable", "active", "exists", "text",     "interactable",
      "color",     "slider", "position",   "angle", "rect",    "scale",  "field",  "count",    "log",
      "log_absent", "log_match", "log_absent_match", "quit", "loads", "played", "quality", "sky"};
  for (auto it = ex.begin(); it != ex.end(); ++it) {
    const bool builtin = std::find(kBuiltin.begin(), kBuiltin.end(), it.key()) != kBuiltin.end();
    if (builtin) continue;
    if (options_.extensions && options_.extensions->expects.count(it.key())) {
      options_.extensions->expects.at(it.key())(*this, it.value());
      continue;
    }
    error("unknown check " + quoted(it.key()));
  }

  if (ex.contains("scene")) compare("scene", ex["scene"], e.scene_name());
  if (ex.contains("time_scale")) compare("time_scale", ex["time_scale"], e.time_scale());
  if (ex.contains("quality")) compare("quality", ex["quality"], e.quality_level());
  if (ex.contains("sky")) compare("sky", ex["sky"], e.sky() ? Json(e.sky()->name) : Json(nullptr));
  if (ex.contains("quit")) compare("quit", ex["quit"], e.quit_requested());

  for (const char* which : {"store", "durable"}) {
    if (!ex.contains(which)) continue;
    const Json& m = ex[which];
    if (!m.is_object()) error(std::string("expect.") + which + " must map keys to values");
    const bool durable = which[0] == 'd';
    for (auto it = m.begin(); it != m.end(); ++it) {
      const auto i = durable ? store_->durable_int(it.key()) : store_->find_int(it.key());
      const auto s = durable ? store_->durable_string(it.key()) : store_->find_string(it.key());
      const Json found = i ? Json(*i) : s ? Json(*s) : Json(nullptr);
      const Json& want = it.value();
      bool ok;
      if (want.is_null()) ok = !i && !s;
      else if (want.is_number_integer()) ok = i && *i == want.get<int64_t>();
      else if (want.is_string()) ok = s && *s == want.get<std::string>();
      else error(std::string(which) + "." + it.key() + ": expected an integer, a text or null");
      if (!ok) fail(std::string(which) + " " + it.key(), want, found);
    }
  }

  each("active", [&](const std::string& c, SceneObject o, const Json& v) { compare(c, v, o.active_self()); });
  if (ex.contains("exists")) {
    if (!ex["exists"].is_object()) error("expect.exists must map selectors to true or false");
    for (auto it = ex["exists"].begin(); it != ex["exists"].end(); ++it)
      compare("exists " + it.key(), it.value(), select(it.key()).valid());
  }
  each("text", [&](const std::string& c, SceneObject o, const Json& v) {
    if (InputField* in = o.input()) compare(c, v, in->text);
    else if (TextLabel* l = o.text()) compare(c, v, l->text);
    else fail(c, v, "no text label or input field");
  });
  each("interactable", [&](const std::string& c, SceneObject o, const Json& v) {
    if (Button* b = o.button()) compare(c, v, b->interactable);
    else fail(c, v, "no button");
  });
  each("color", [&](const std::string& c, SceneObject o, const Json& v) {
    if (Button* b = o.button()) compare(c, v, color_json(b->color));
    else if (Sprite* s = o.sprite()) compare(c, v, color_json(s->color));
    else if (Renderer* r = o.renderer(); r && !r->drawn().empty() && r->drawn()[0])
      compare(c, v, color_json(r->drawn()[0]->color));
    else fail(c, v, "no button, sprite or renderer material");
  });
  each("slider", [&](const std::string& c, SceneObject o, const Json& v) {
    Slider* s = o.slider();
    if (!s) return fail(c, v, "no slider");
    Json found = {{"value", s->value()}, {"min", s->min()}, {"max", s->max()}, {"fill", color_json(s->fill)}};
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!found.contains(it.key())) error("slider checks value, min, max and fill, not " + quoted(it.key()));
      compare(c + "." + it.key(), it.value(), found[it.key()]);
    }
  });
  each("position", [&](const std::string& c, SceneObject o, const Json& v) {
    const Vec3 p = o.position();
    compare(c, v, vec_of({p.x, p.y, p.z}));
  });
  each("scale", [&](const std::string& c, SceneObject o, const Json& v) {
    const Vec3 s = o.local_scale();
    compare(c, v, vec_of({s.x, s.y, s.z}));
  });
  each("angle", [&](const std::string& c, SceneObject o, const Json& v) {
    const double found = o.rotation().to_euler().z;
    const double d = std::fmod(std::fabs(number(v, c) - found), 360.0);
    if (std::min(d, 360.0 - d) > tolerance_ + 1e-12) fail(c, v, found);
  });
  each("rect", [&](const std::string& c, SceneObject o, const Json& v) {
    Rect* r = o.rect();
    if (!r) return fail(c, v, "no rectangle");
    Json found = {{"size", vec_of({r->size.x, r->size.y})}, {"pivot", vec_of({r->pivot.x, r->pivot.y})}};
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!found.contains(it.key())) error("rect checks size and pivot, not " + quoted(it.key()));
      compare(c + "." + it.key(), it.value(), found[it.key()]);
    }
  });
  each("field", [&](const std::string& c, SceneObject o, const Json& v) {
    if (!v.is_object()) error("expect.field maps selectors to {\"Type.field\": VALUE}");
    for (auto it = v.begin(); it != v.end(); ++it) {
      const auto dot = it.key().find('.');
      if (dot == std::string::npos) error("field check " + quoted(it.key()) + " must read Type.field");
      const std::string type = it.key().substr(0, dot), name = it.key().substr(dot + 1);
      const TypeInfo* info = types_.find(type);
      if (!info) error("unknown component type " + quoted(type));
      const FieldInfo* f = info->field(name);
      if (!f) error(type + " has no field or property " + quoted(name));
      Component* comp = component_named(o, type);
      const std::string check = c + " " + it.key();
      if (!comp) {
        fail(check, it.value(), "no " + type + " on the object");
        continue;
      }
      Json wanted = it.value();
      try {
        if (!wanted.is_null()) wanted = f->normalize(wanted, *refs_);
      } catch (const DataError&) {
        // A value scene data cannot give (a live listener, say) is compared
        // as the field reports it.
      }
      compare(check, wanted, f->get(*comp, *refs_));
    }
  });
  if (ex.contains("count")) {
    if (!ex["count"].is_object()) error("expect.count must map selectors to numbers");
    for (auto it = ex["count"].begin(); it != ex["count"].end(); ++it)
      compare("count " + it.key(), it.value(), count(it.key()));
  }

  // The log checks share one window: the lines since the previous log check.
  const bool any_log = ex.contains("log") || ex.contains("log_match") || ex.contains("log_absent") ||
                       ex.contains("log_absent_match");
  if (any_log) {
    const auto all = log_lines();
    const std::vector<std::string> window(all.begin() + std::min(log_window_, all.size()), all.end());
    auto list = [&](const char* name) {
      std::vector<std::string> out;
      if (!ex.contains(name)) return out;
      if (!ex[name].is_array()) error(std::string("expect.") + name + " must be a list of lines");
      for (const auto& l : ex[name]) out.push_back(text(l, name));
      return out;
    };
    auto matcher = [&](const std::string& pattern, bool regex) -> std::function<bool(const std::string&)> {
      if (!regex) return [pattern](const std::string& line) { return line == pattern; };
      try {
        auto re = std::make_shared<std::regex>(pattern, std::regex::ECMAScript);
        return [re](const std::string& line) { return std::regex_match(line, *re); };
      } catch (const std::regex_error& err) {
        error("not a regular expression: " + pattern);
      }
    };
    for (const bool regex : {false, true}) {
      const auto wanted = list(regex ? "log_match" : "log");
      size_t at = 0;
      for (const auto& w : wanted) {
        const auto m = matcher(w, regex);
        while (at < window.size() && !m(window[at])) ++at;
        if (at == window.size()) {
          Json shown = window;
          fail(regex ? "log_match" : "log", w, shown);
          break;
        }
        ++at;
      }
      for (const auto& w : list(regex ? "log_absent_match" : "log_absent")) {
        const auto m = matcher(w, regex);
        for (const auto& line : window)
          if (m(line)) {
            fail(regex ? "log_absent_match" : "log_absent", "no line " + w, line);
            break;
          }
      }
    }
    if (ex.contains("log") || ex.contains("log_match")) log_window_ = all.size();
  }

  if (ex.contains("loads")) {
    compare("loads", ex["loads"], loads_);
    loads_.clear();
  }
  if (ex.contains("played")) {
    const Json& want = ex["played"];
    if (!want.is_array()) error("expect.played must be a list of selectors");
    // Sources are matched by what the selector names (id, name or tag) as
    // they were when played, so a sound played just before a scene change
    // still counts.
    bool ok = want.size() == played_.size();
    for (size_t i = 0; ok && i < want.size(); ++i) {
      const std::string sel = text(want[i], "played");
      const auto& p = played_[i];
      if (sel.rfind("name:", 0) == 0) ok = p.name == sel.substr(5);
      else if (sel.rfind("tag:", 0) == 0) ok = p.tag == sel.substr(4);
      else ok = p.id == sel;
    }
    if (!ok) {
      Json found = Json::array();
      for (const auto& p : played_) found.push_back(p.id.empty() ? "name:" + p.name : p.id);
      fail("played", want, found);
    }
    played_.clear();
  }
}

ScenarioResult run_scenario(const std::filesystem::path& file, const TypeRegistry& types,
                            const RunnerOptions& options) {
  ScenarioSession session(file, types, options);
  session.run();
  return session.result();
}

std::vector<std::filesystem::path> collect_scenarios(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> out;
  for (const auto& p : paths) {
    if (!std::filesystem::is_directory(p)) {
      out.push_back(p);
      continue;
    }
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::recursive_directory_iterator(p); it != std::filesystem::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "fixtures") {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

}  // namespace zd
