/*
 * Checks scenario files without playing their steps. A first pass holds the members and steps
 * against the vocabulary's argument forms and collects the names they mention. A second pass looks
 * those names up: types and fields in the registry, selectors among the objects of the scenes the
 * scenario can reach. Those scenes are built in a headless engine and kept in a cache shared by
 * the files of one run. Errors are gathered rather than ending the check at the first, then sorted
 * by step.
 */
#include "app/check_scenarios.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/arg_forms.hpp"
#include "app/cli.hpp"
#include "app/scenario_runner.hpp"
#include "engine/headless_kit.hpp"

namespace zd {

namespace {

namespace fs = std::filesystem;

// Errors name the file and step as the runner's do.
class FileSite final : public ArgSite {
 public:
  explicit FileSite(fs::path file) : file_(std::move(file)) {}
  [[noreturn]] void error(const std::string& message) const override {
    // Step 0 stands for the file as a whole and is left out of the message, so real steps must
    // count from 1.
    const std::string where = step ? " step " + std::to_string(step) : "";
    throw ScenarioError(file_.string() + where + ": " + message);
  }
  size_t step = 0;

 private:
  fs::path file_;
};

// Forms read once per run: the vocabulary does not change while it runs.
const ArgForm& form_of(const std::string& text) {
  // Map nodes stay in place when others are added, so a reference handed out earlier remains
  // valid.
  static std::map<std::string, ArgForm> forms;
  auto it = forms.find(text);
  if (it == forms.end()) it = forms.emplace(text, parse_arg_form(text)).first;
  return it->second;
}

// A name met in the first pass, kept with its step until the scenes are known and it can be looked
// up.
struct Found {
  size_t step = 0;
  std::string where;  // the step's kind, for the message
  FormFinding what;
};

// Loads the scene in an engine of its own and records component types by object id, name and tag.
// If loading fails, only load_error is filled in, and callers must test it before using the
// tables.
SceneObjects build_scene_objects(const GameData& game, const std::string& scene, const TypeRegistry& types) {
  SceneObjects out;
  HeadlessSetup setup;
  setup.seed = 1;
  Engine engine(types, game, headless_parts(setup));
  if (auto err = engine.load_scene_now(scene)) {
    out.load_error = err->message;
    return out;
  }
  // Objects placed or spawned when the scene starts (the player's car) are
  // there after its first frames.
  for (int i = 0; i < 3; ++i) engine.run_frame();
  auto types_of = [](SceneObject o) {
    std::set<std::string> t;
    for (Component* c : o.components()) t.insert(c->type().name);
    return t;
  };
  if (const SceneContext* ctx = engine.scene_context())
    for (const auto& [id, o] : ctx->ids)
      if (o) out.ids[id] = types_of(o);
  // What the scene's templates make at run time may be selected too (the
  // car shown when the player browses, a notice put up).
  std::function<void(const Json&)> walk = [&](const Json& def) {
    if (!def.is_object()) return;
    std::set<std::string> t;
    if (def.contains("components") && def["components"].is_array())
      for (const auto& c : def["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string()) t.insert(c["type"].get<std::string>());
    // Objects that share a name have their types merged, so the name counts as carrying a type if
    // one of them does. A name without components still gets an entry, which keeps it known.
    if (def.contains("name") && def["name"].is_string()) out.names[def["name"].get<std::string>()].insert(t.begin(), t.end());
    if (def.contains("tag") && def["tag"].is_string()) out.tags[def["tag"].get<std::string>()].insert(t.begin(), t.end());
    if (def.contains("children") && def["children"].is_array())
      for (const auto& child : def["children"]) walk(child);
  };
  if (const SceneContext* ctx = engine.scene_context())
    for (const auto* templates : {&ctx->prefabs, &ctx->copies})
      for (const auto& [name, t] : *templates)
        if (t.data()) walk(t.data()->def);
  engine.world().for_each_object([&](SceneObject o) {
    const auto t = types_of(o);
    out.names[o.name()].insert(t.begin(), t.end());
    out.tags[o.tag()].insert(t.begin(), t.end());
  });
  return out;
}

// The check of one file. The step pass fills found_, loaded_ and the reached lists, and
// check_names reads them afterwards, so run() must keep that order. The type registry and the
// cache are held by reference and must outlive the object.
class FileCheck {
 public:
  FileCheck(const fs::path& file, const fs::path& default_game, const TypeRegistry& types, SceneObjectsCache& cache)
      : file_(file), default_game_(default_game), types_(types), cache_(cache), site_(file) {}

  std::vector<std::string> run() {
    OrderedJson doc;
    try {
      doc = parse_ordered_json_bounded(read_text_file(file_), file_.string());
    } catch (const std::exception& e) {
      return {e.what()};
    }
    attempt([&] {
      if (!doc.is_object()) site_.error("a scenario file holds an object");
    });
    // Stop when the document is no object: the loops below read its members by key.
    if (!errors_.empty()) return errors_;
    const Vocabulary& v = standard_vocabulary();
    for (auto it = doc.begin(); it != doc.end(); ++it)
      attempt([&] {
        const MemberEntry* m = v.find_member(it.key());
        if (!m) site_.error("unknown member " + quoted_name(it.key()) + did_you_mean(it.key(), v.member_names()));
        if (m->name == "steps") return;
        // Names found in the top-level members are dropped, since only names used in steps are
        // looked up later.
        std::vector<FormFinding> ignored;
        check_arg_form(form_of(m->args), Arg(site_, it.value(), it.key()), ignored);
      });
    if (!doc.contains("steps")) errors_.push_back(file_.string() + ": missing member \"steps\"");
    else if (!doc["steps"].is_array()) errors_.push_back(file_.string() + ": steps: expected a list of steps");
    else
      for (size_t i = 0; i < doc["steps"].size(); ++i) {
        site_.step = i + 1;
        check_step(doc["steps"][i]);
      }
    // Back to the whole file, so that a later message from the site does not carry the last step's
    // number.
    site_.step = 0;
    check_names(doc);
    // In file order: the messages carry " step N: " after the file's name.
    auto step_of = [&](const std::string& e) -> size_t {
      const std::string mark = file_.string() + " step ";
      if (e.rfind(mark, 0) != 0) return 0;
      // Reads the number after the mark: "a.json step 12: ..." gives 12. Messages without a step
      // give 0 and so come first.
      return std::strtoul(e.c_str() + mark.size(), nullptr, 10);
    };
    // The name pass adds its errors after all those of the step pass, so this brings the errors of
    // a step together. A stable sort keeps their order within the step.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [&](const std::string& a, const std::string& b) { return step_of(a) < step_of(b); });
    return errors_;
  }

 private:
  // Runs one piece of the check and turns its ScenarioError into a list entry, so that piece ends
  // at its first error while the next ones still run. Other exceptions pass through, and the
  // command reports them as internal errors.
  template <class F>
  void attempt(F&& f) {
    try {
      f();
    } catch (const ScenarioError& e) {
      errors_.push_back(e.what());
    }
  }

  void check_step(const OrderedJson& step) {
    const Vocabulary& v = standard_vocabulary();
    attempt([&] {
      // Exactly one member also means that begin() below points at something.
      if (!step.is_object() || step.size() != 1) site_.error("a step has exactly one member, got " + shown_json(step));
      const std::string kind = step.begin().key();
      const VocabularyEntry* entry = v.find_step(kind);
      if (!entry) site_.error("unknown step " + quoted_name(kind) + did_you_mean(kind, v.step_names()));
      const Arg value(site_, step.begin().value(), kind);
      if (kind != "expect") {
        check_value(entry->args, value, kind);
        note_member_of_type(kind, value);
        return;
      }
      value.map();
      value.each_member([&](const std::string& name, const Arg& check) {
        // A nested attempt for each check, so one bad check in an expect does not hide errors in
        // the others.
        attempt([&] {
          const VocabularyEntry* c = v.find_check(name);
          if (!c) site_.error("unknown check " + quoted_name(name) + did_you_mean(name, v.check_names()));
          if (name == "tolerance") check.non_negative();
          // Findings from this index on belong to this check, and the loop below must touch no
          // earlier ones.
          const size_t first = found_.size();
          check_value(c->args, check, "expect " + name);
          note_scenes_checked(name, check);
          // A check that an object is gone or counted none names what may
          // well not be there.
          if (name == "exists" || name == "count")
            for (size_t i = first; i < found_.size(); ++i) {
              // The selector is also the key in the check's value. A count of {"tag:cone": 0}
              // gives w = 0, so "tag:cone" is not required to exist, while {"tag:cone": 3} still
              // is.
              const OrderedJson& w = check.raw()[found_[i].what.name];
              found_[i].what.may_be_absent = w == false || w == 0;
            }
        });
      });
    });
  }

  void check_value(const std::string& form, const Arg& value, const std::string& where) {
    std::vector<FormFinding> found;
    check_arg_form(form_of(form), value, found);
    for (auto& f : found) {
      // Copies the name and path before the next line moves the finding away, so these two lines
      // must not be swapped.
      if (f.role == ArgForm::Role::Scene && where == "load") loaded_.push_back({site_.step, f.name, f.path});
      found_.push_back({site_.step, where, std::move(f)});
    }
  }

  // `set` names a field and `call` an operation of the component it names.
  void note_member_of_type(const std::string& kind, const Arg& value) {
    const OrderedJson& v = value.raw();
    // Returns quietly when a member is missing or no string: there is no pair to look up.
    if ((kind != "set" && kind != "call") || !v.contains("component") || !v["component"].is_string()) return;
    const char* member = kind == "set" ? "field" : "op";
    if (!v.contains(member) || !v[member].is_string()) return;
    // Packs both names into one, such as "Light.on" for component "Light" and field "on".
    // check_type_field splits it again at the first dot.
    FormFinding f{ArgForm::Role::TypeField, v["component"].get<std::string>() + "." + v[member].get<std::string>(),
                  value.path() + "." + member, {}, false};
    found_.push_back({site_.step, kind, std::move(f)});
  }

  // The current scene and the loads the game asked for name scenes the
  // scenario reaches by clicks.
  void note_scenes_checked(const std::string& check, const Arg& value) {
    if (check == "scene" && value.raw().is_string()) reached_.insert(value.raw().get<std::string>());
    if (check == "loads" && value.raw().is_array())
      for (const auto& s : value.raw()) {
        // A number is a place in the build list, which is not known yet, so it is kept aside until
        // check_names has the game's data.
        if (s.is_string()) reached_.insert(s.get<std::string>());
        else if (s.is_number_integer()) reached_index_.push_back(s.get<int64_t>());
      }
  }

  // The game the scenario plays, with its own scenes and build.
  std::optional<GameData> game(const OrderedJson& doc) {
    fs::path dir = default_game_;
    // Relative to the scenario's own folder, not to the working directory.
    if (doc.contains("game") && doc["game"].is_string()) dir = file_.parent_path() / doc["game"].get<std::string>();
    GameData data;
    try {
      data = GameData::load(dir);
    } catch (const std::exception& e) {
      errors_.push_back(file_.string() + ": game: " + e.what());
      return std::nullopt;
    }
    if (doc.contains("scenes") && doc["scenes"].is_object())
      for (auto it = doc["scenes"].begin(); it != doc["scenes"].end(); ++it) {
        if (!it.value().is_string()) continue;
        const fs::path path = file_.parent_path() / it.value().get<std::string>();
        if (!file_exists(path)) {
          errors_.push_back(file_.string() + ": scenes." + it.key() + ": no scene file " + quoted_name(path.string()));
          continue;
        }
        data.scene_files[it.key()] = path;
        // A scene new to the build goes at its end, so the indices of the game's own scenes do not
        // shift.
        if (data.index_of(it.key()) < 0) data.build.push_back(it.key());
      }
    if (doc.contains("build") && doc["build"].is_array()) {
      // A build list replaces the whole order, including scenes just appended above. It has to
      // come after them, because it may name scenes that the scenario itself adds.
      data.build.clear();
      for (const auto& s : doc["build"]) {
        if (!s.is_string()) continue;
        const std::string n = s.get<std::string>();
        if (data.scene_files.count(n)) data.build.push_back(n);
        else errors_.push_back(file_.string() + ": build: scene " + quoted_name(n) + " has no file");
      }
    }
    return data;
  }

  const SceneObjects& objects_of(const GameData& data, const std::string& scene) {
    // The prefab folder is part of the key because the same scene file can yield other objects
    // with other prefabs. Absolute, normalised paths let scenarios in different folders share one
    // build of a scene.
    const std::string key = fs::absolute(data.scene_files.at(scene)).lexically_normal().string() + "|" +
                            fs::absolute(data.prefab_dir).lexically_normal().string();
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, build_scene_objects(data, scene, types_)).first;
    return it->second;
  }

  void check_names(const OrderedJson& doc) {
    // Types and fields need no scene.
    for (const auto& f : found_) {
      if (f.what.role == ArgForm::Role::ComponentType && !types_.find(f.what.name)) report(f, unknown_type(f.what.name));
      if (f.what.role == ArgForm::Role::TypeField) check_type_field(f);
    }
    const auto data = game(doc);
    // Without a game there are no scenes to search, so selectors go unchecked. The type and field
    // errors found above are kept.
    if (!data) return;
    // The scenes it loads, and those their buttons lead to.
    std::vector<std::string> scenes;
    auto reach = [&](const std::string& s) {
      // Refusing names already listed is what ends the walk below when two menus lead to each
      // other. Names without a scene file are passed over.
      if (data->scene_files.count(s) && std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
    };
    for (const auto& l : loaded_) {
      // A load step must name a scene of the build; having a file is not enough.
      if (data->index_of(l.scene) >= 0) reach(l.scene);
      else
        errors_.push_back(file_.string() + " step " + std::to_string(l.step) + ": " + l.path + ": scene " +
                          quoted_name(l.scene) + " is not in the build" + did_you_mean(l.scene, data->build));
    }
    for (const auto& s : reached_) reach(s);
    // An index outside the build is ignored here, and the bounds are tested before the cast to
    // size_t.
    for (int64_t i : reached_index_)
      if (i >= 0 && static_cast<size_t>(i) < data->build.size()) reach(data->build[static_cast<size_t>(i)]);
    // Holds pointers into the cache while later scenes are still being added, so the cache type
    // must keep its elements in place.
    std::vector<const SceneObjects*> built;
    // Goes by index because reach() appends to scenes during the loop, which would invalidate
    // iterators. Scenes found through buttons are therefore visited in turn, with their own
    // buttons followed too.
    for (size_t i = 0; i < scenes.size(); ++i) {
      const SceneObjects& o = objects_of(*data, scenes[i]);
      if (!o.load_error.empty()) {
        errors_.push_back(file_.string() + ": scene " + quoted_name(scenes[i]) + " does not load: " + o.load_error);
        // A scene that does not load adds neither objects nor further scenes.
        continue;
      }
      built.push_back(&o);
      try {
        for (const auto& next : button_loads(read_json_file(data->scene_files.at(scenes[i])))) reach(next);
      } catch (const std::exception&) {
        // The load above has said what is wrong with the file.
      }
    }
    // With no scene loaded, every selector would look missing, and the load errors already explain
    // why.
    if (built.empty()) return;
    std::string scene_list;
    for (size_t i = 0; i < scenes.size() && i < 4; ++i) scene_list += (i ? ", " : "") + scenes[i];
    // Six scenes read as "a, b, c, d and 2 more".
    if (scenes.size() > 4) scene_list += " and " + std::to_string(scenes.size() - 4) + " more";
    for (const auto& f : found_)
      if (f.what.role == ArgForm::Role::Selector && !f.what.may_be_absent) check_selector(f, built, scene_list);
  }

  // Passes when at least one reached scene has the object and, if a component is wanted, an object
  // under that key carries it. The scenes are taken together, not matched to the step that uses
  // the selector.
  void check_selector(const Found& f, const std::vector<const SceneObjects*>& scenes, const std::string& scene_list) {
    const std::string& sel = f.what.name;
    auto table = [&](const SceneObjects& o) -> const std::map<std::string, std::set<std::string>>& {
      if (sel.rfind("name:", 0) == 0) return o.names;
      if (sel.rfind("tag:", 0) == 0) return o.tags;
      return o.ids;
    };
    const std::string key = sel.rfind("name:", 0) == 0 ? sel.substr(5) : sel.rfind("tag:", 0) == 0 ? sel.substr(4) : sel;
    // An unknown type has its own error already.
    bool there = false, carries = f.what.companion_type.empty() || !types_.find(f.what.companion_type);
    std::vector<std::string> known;
    for (const SceneObjects* o : scenes) {
      const auto& t = table(*o);
      if (auto it = t.find(key); it != t.end()) {
        there = true;
        carries = carries || it->second.count(f.what.companion_type);
      }
      // Puts the selector's prefix back on the known keys: "tag:cone" has 8 characters and its key
      // 4, so "tag:" is kept. The suggestion can then be typed as shown.
      for (const auto& [k, types] : t) known.push_back(sel.substr(0, sel.size() - key.size()) + k);
    }
    if (!there)
      report(f, "no object " + quoted_name(sel) + " in the scenes it loads (" + scene_list + ")" + did_you_mean(sel, known));
    else if (!carries)
      report(f, quoted_name(sel) + " carries no " + f.what.companion_type + " in the scenes it loads (" + scene_list + ")");
  }

  void check_type_field(const Found& f) {
    const std::string& key = f.what.name;
    const std::string type = key.substr(0, key.find('.')), field = key.substr(key.find('.') + 1);
    const TypeInfo* info = types_.find(type);
    // The step's component member has said so already.
    if (!info) return f.where == "set" || f.where == "call" ? void() : report(f, unknown_type(type));
    std::vector<std::string> known;
    if (f.where == "call") {
      // A call needs an operation of the type. Other findings of this role fall through to its
      // fields below.
      if (info->op(field)) return;
      for (const auto& op : info->ops) known.push_back(op.name);
      return report(f, type + " has no operation " + quoted_name(field) + did_you_mean(field, known));
    }
    if (info->field(field)) return;
    for (const auto& fi : info->fields) known.push_back(fi.name);
    report(f, type + " has no field or property " + quoted_name(field) + did_you_mean(field, known));
  }

  std::string unknown_type(const std::string& type) const {
    std::vector<std::string> known;
    for (const auto& [n, t] : types_.all()) known.push_back(n);
    return "unknown component type " + quoted_name(type) + did_you_mean(type, known);
  }

  void report(const Found& f, const std::string& message) {
    // Must keep the " step N: " form that FileSite writes, since run() reads the number back from
    // the text to sort.
    errors_.push_back(file_.string() + " step " + std::to_string(f.step) + ": " + f.what.path + ": " + message);
  }

  struct Load {
    size_t step;
    std::string scene, path;
  };

  fs::path file_, default_game_;
  const TypeRegistry& types_;
  SceneObjectsCache& cache_;
  FileSite site_;
  std::vector<std::string> errors_;
  std::vector<Found> found_;
  // Kept apart from found_ because a load also decides which scenes are built.
  std::vector<Load> loaded_;
  std::set<std::string> reached_;
  std::vector<int64_t> reached_index_;
};

}  // namespace

std::vector<std::string> check_scenario_file(const fs::path& file, const fs::path& default_game,
                                             const TypeRegistry& types, SceneObjectsCache& cache) {
  return FileCheck(file, default_game, types, cache).run();
}

// Returns 0 when all files check without errors, and 2 for errors, an unreadable path or no files
// at all.
int check_scenarios_command(const std::vector<fs::path>& paths, const fs::path& default_game,
                            const TypeRegistry& types, std::ostream& out) {
  std::vector<fs::path> files;
  try {
    files = collect_scenarios(paths);
  } catch (const fs::filesystem_error& e) {
    out << "error: " << e.what() << '\n';
    return 2;
  }
  if (files.empty()) {
    out << "error: no scenario files found\n";
    return 2;
  }
  // One cache for the whole run, so a scene used by many scenarios is built once.
  SceneObjectsCache cache;
  size_t errors = 0, bad_files = 0;
  for (const auto& f : files) {
    std::vector<std::string> found;
    try {
      found = check_scenario_file(f, default_game, types, cache);
    } catch (const std::exception& e) {
      // An unexpected exception becomes this file's single error, and the remaining files are
      // still checked.
      found = {f.string() + ": internal error: " + e.what()};
    }
    for (const auto& e : found) out << "error: " << e << '\n';
    errors += found.size();
    bad_files += found.empty() ? 0 : 1;
  }
  if (errors == 0) out << "ok: " << files.size() << " scenario files check cleanly\n";
  else out << errors << " error(s) in " << bad_files << " of " << files.size() << " scenario files\n";
  return errors ? 2 : 0;
}

}  // namespace zd
