/*
 * Builds staged world objects from scene JSON in two passes. build_object creates the objects,
 * reads their parts and adds their components, and queues component fields and button bindings in
 * a Build; finish then fills those in, when the ids of the scope are known and references can
 * point forward. Prefabs and scene copies become templates, cached in the shared SceneContext, and
 * copy builds one and commits it. Problems go through fail, which throws at once, or collects them
 * when errors_ is set so that building goes on.
 */
#include "engine/scene_builder.hpp"

#include <algorithm>
#include <deque>

#include "engine/builtin_parts.hpp"
#include "engine/data_limits.hpp"

namespace zd {

using namespace std::string_view_literals;

namespace {

// Members of an object that are not parts.
bool basic_member(std::string_view key) {
  static constexpr std::string_view kBasics[] = {"id",       "name",     "tag",   "layer",      "active",
                                                 "position", "rotation", "scale", "components", "children"};
  for (std::string_view b : kBasics)
    if (b == key) return true;
  return false;
}

std::string quoted(const std::string& s) { return quoted_name(s); }

// For plain values, which refer to no object or material; hence the NoReferences resolver.
template <class T>
T read_value(const Json& j) {
  T v{};
  NoReferences none;
  Codec<T>::decode(j, v, none);
  return v;
}

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Each step jumps two
// characters, past the replacement, so the "~" just written is not escaped again.
std::string pointer_token(std::string s) {
  for (size_t at = 0; (at = s.find_first_of("~/", at)) != std::string::npos; at += 2)
    s.replace(at, 1, s[at] == '~' ? "~0" : "~1");
  return s;
}

// Maps ids to definitions by the same rule as build_object: the id if it is a text, else the name.
// The first of two equal ids wins. The map holds pointers into the scene document, so that
// document must stay unchanged while the map is in use.
void index_objects(const Json& list, std::map<std::string, const Json*>& out) {
  if (!list.is_array()) return;
  for (const Json& def : list) {
    if (!def.is_object()) continue;
    const auto name = def.find("name");
    if (name == def.end() || !name->is_string()) continue;
    const auto id = def.find("id");
    out.try_emplace(id != def.end() && id->is_string() ? id->get<std::string>() : name->get<std::string>(), &def);
    if (const auto children = def.find("children"); children != def.end()) index_objects(*children, out);
  }
}

void index_scene_objects(SceneContext& ctx) {
  if (const auto objects = ctx.scene.find("objects"); objects != ctx.scene.end()) index_objects(*objects, ctx.defs);
  // Set even when the scene has no objects, so the walk is not repeated.
  ctx.defs_indexed = true;
}

// The JSON pointer of `node` inside `root`, found by walking the document:
// only asked for when an error is reported, so loads that succeed pay nothing.
bool find_pointer(const Json& root, const Json* node, std::string& out) {
  // Compares addresses, not values, so two equal nodes are not mixed up. `node` must therefore be
  // part of `root` itself, not a copy of it.
  if (&root == node) return true;
  // Each failed branch is cut off again at this length, so on success `out` holds just the path,
  // such as "/objects/1/children/0".
  const size_t keep = out.size();
  if (root.is_object()) {
    for (auto it = root.begin(); it != root.end(); ++it) {
      out += "/" + pointer_token(it.key());
      if (find_pointer(it.value(), node, out)) return true;
      out.resize(keep);
    }
  } else if (root.is_array()) {
    for (size_t i = 0; i < root.size(); ++i) {
      out += "/" + std::to_string(i);
      if (find_pointer(root[i], node, out)) return true;
      out.resize(keep);
    }
  }
  return false;
}

}  // namespace

Json object_token(const SceneObject& o) {
  if (!o) return nullptr;
  // The generation tells the object apart from a later one in the same slot.
  return Json{{"object", o.index()}, {"generation", o.generation()}};
}

Json material_token(const MaterialRef& m) {
  if (!m) return nullptr;
  // The address tells apart two materials that share a name.
  return Json{{"material", m->name}, {"instance", reinterpret_cast<uintptr_t>(m.get())}};
}

// The names and the error position that apply to one document being built: the scene, or one
// template. `ids` points at `own` unless it is redirected, so a copied or moved Scope would still
// point into the old one; scopes are therefore made in place and stay there.
struct SceneBuilder::Scope {
  std::map<std::string, SceneObject> own;
  std::map<std::string, SceneObject>* ids = &own;
  // Searched after `ids`. Set for copies of scene objects, which may refer to objects outside the
  // copied part.
  const std::map<std::string, SceneObject>* outer = nullptr;
  std::string where;
  std::shared_ptr<SceneContext> ctx;
  bool scene_level = false;  // ids and descriptions become the scene's
  bool keep_ids = true;      // copies have no id of their own
  // For the line of an error in checking mode: the file the descriptions
  // come from, the document they sit in, and where in the file that is.
  std::filesystem::path file;
  const Json* root = nullptr;
  // Put in front of the path found inside `root`, for a root that is itself only a piece of the
  // file.
  std::string root_pointer;
};

// The work queued between build_object and finish. Its entries hold pointers to scopes, JSON nodes
// and id strings, so the documents must outlive it.
struct SceneBuilder::Build {
  // A deque, because adding a scope at the end leaves the addresses of the earlier ones valid.
  std::deque<Scope> scopes;
  std::vector<PendingComponent> components;
  std::vector<PendingButton> buttons;
};

namespace {

// Answers the references met in component fields and button bindings for one scope. Templates are
// passed back to the builder through the two functions, which may validate and build in turn. It
// keeps references to the id maps, so the scope must outlive it.
class ScopeResolver final : public Resolver {
 public:
  using TemplateFn = std::function<Template(const std::string&)>;
  ScopeResolver(const std::map<std::string, SceneObject>& ids,
                const std::map<std::string, SceneObject>* outer, std::shared_ptr<SceneContext> ctx,
                TemplateFn prefab, TemplateFn copy)
      : ids_(ids),
        outer_(outer),
        shared_(std::move(ctx)),
        ctx_(*shared_),
        prefab_(std::move(prefab)),
        copy_(std::move(copy)) {}

  SceneObject object(const std::string& id) override {
    // Own ids come first: in a copy that has its own "lamp", that name means the copy's lamp and
    // not the scene's.
    if (auto it = ids_.find(id); it != ids_.end()) return it->second;
    if (outer_)
      if (auto it = outer_->find(id); it != outer_->end()) return it->second;
    throw DataError("no object with id " + quoted(id));
  }
  MaterialRef material(const std::string& name) override {
    if (auto it = ctx_.materials.find(name); it != ctx_.materials.end()) return it->second;
    throw DataError("no material named " + quoted(name) + " in the scene");
  }
  Template prefab(const std::string& name) override { return prefab_(name); }
  Template copy_of(const std::string& id) override { return copy_(id); }
  bool has_component(SceneObject o, const std::string& type) override { return component_named(o, type); }
  Json token(SceneObject o) override { return object_token(o); }
  Json token(const MaterialRef& m) override { return material_token(m); }

 private:
  const std::map<std::string, SceneObject>& ids_;
  const std::map<std::string, SceneObject>* outer_;
  // Declared before ctx_, which is initialized from it, and keeps the context alive for as long as
  // the resolver is.
  std::shared_ptr<SceneContext> shared_;
  SceneContext& ctx_;
  TemplateFn prefab_;
  TemplateFn copy_;
};

// What a part may ask for while it is read: materials and the audio output. Objects are not on
// offer, because parts are read while the objects are still being created.
class ScenePartContext final : public PartContext {
 public:
  ScenePartContext(const SceneContext& ctx, AudioOutput* audio) : ctx_(ctx), audio_(audio) {}
  MaterialRef material(const std::string& name) override {
    if (auto it = ctx_.materials.find(name); it != ctx_.materials.end()) return it->second;
    throw DataError("no material named " + quoted(name) + " in the scene");
  }
  AudioOutput* audio_output() override { return audio_; }

 private:
  const SceneContext& ctx_;
  AudioOutput* audio_;
};

}  // namespace

// parts_ is chosen from hooks_, not from the argument, which has been moved from by then. Without
// a part table in the hooks the built-in one is used.
SceneBuilder::SceneBuilder(World& world, const TypeRegistry& types, BuilderHooks hooks)
    : world_(world), types_(types), hooks_(std::move(hooks)), parts_(hooks_.parts ? *hooks_.parts : builtin_parts()) {}

// Without errors_ this throws and ends the load. With errors_ it records the problem and returns,
// so callers must leave the state usable and then skip, return or go on. The position is the
// scope's prefix, the path to `node`, then `member` and `sub`: a bad size in the first object's
// collider gives "/objects/0/collider/size".
void SceneBuilder::fail(const Scope& scope, const Json* node, std::string_view member, std::string message,
                        std::string_view sub) {
  if (!errors_) throw LoadError(message);
  for (const FoundError& e : *errors_)
    if (e.message == message) return;  // a template checked once more
  FoundError e;
  e.message = std::move(message);
  e.file = scope.file;
  if (scope.root && node) {
    std::string pointer = scope.root_pointer;
    // A node that is not found in the root leaves the pointer unset; the message and file are
    // still reported.
    if (find_pointer(*scope.root, node, pointer)) {
      for (std::string_view m : {member, sub})
        if (!m.empty()) pointer += "/" + pointer_token(std::string(m));
      e.pointer = std::move(pointer);
    }
  }
  errors_->push_back(std::move(e));
}

// Runs `f` and turns its data and load errors into one report that starts with `where`; other
// exceptions pass through. `where` is a function so that its text is only put together after a
// failure. When fail throws from here, an attempt further out adds its own place in front, so an
// error deep in a prefab also names the field that asked for it.
template <class F, class Where>
void SceneBuilder::attempt(const Scope& scope, const Json* node, std::string_view member, Where&& where, F&& f) {
  try {
    f();
  } catch (const MemberError& e) {
    // A part's own member: point below the part.
    fail(scope, node, member, where() + ": " + e.what(), e.member());
  } catch (const DataError& e) {
    fail(scope, node, member, where() + ": " + e.what());
  } catch (const LoadError& e) {
    fail(scope, node, member, where() + ": " + e.what());
  }
}

// Builds the scene's objects and returns their roots still staged; committing them is left to the
// caller. Materials are read before the sky and the objects, since both look them up by name. A
// scene that is not an object throws even when errors are being collected, as there is nothing to
// go on with.
LoadedScene SceneBuilder::build_scene(Json scene, const std::filesystem::path& file,
                                      const std::filesystem::path& prefab_dir) {
  const std::string where = file.string();
  if (!scene.is_object()) throw LoadError(where + ": a scene file holds an object");

  LoadedScene out;
  auto ctx = std::make_shared<SceneContext>();
  ctx->file = file;
  // The context owns the document from here on; the queued work and the definition index point
  // into it.
  ctx->scene = std::move(scene);
  ctx->prefab_dir = prefab_dir;
  out.context = ctx;

  Build build;
  Scope& scope = build.scopes.emplace_back();
  // The scene's ids go straight into the context, where later copies find them as their outer
  // names.
  scope.ids = &ctx->ids;
  scope.where = where;
  scope.ctx = ctx;
  scope.scene_level = true;
  scope.file = file;
  scope.root = &ctx->scene;
  const Json& doc = ctx->scene;
  const auto in_file = [&] { return where; };

  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "prefabs" && it.key() != "materials" && it.key() != "sky")
      fail(scope, &doc, it.key(), where + ": unknown scene member " + quoted(it.key()));

  if (const auto mats = doc.find("materials"); mats != doc.end()) {
    if (!mats->is_object()) {
      fail(scope, &*mats, {}, where + ": \"materials\" must be an object of materials");
    } else {
      for (auto it = mats->begin(); it != mats->end(); ++it) {
        attempt(scope, &it.value(), {}, in_file, [&] {
          const std::string material = "material " + quoted(it.key());
          PartReader m(it.value(), material.c_str(), {"color"});
          auto mat = std::make_shared<Material>();
          mat->name = it.key();
          mat->color = m.get<Color>("color", Color{1, 1, 1, 1});
          // try_emplace returns the material already held under this name, if there is one. The
          // first definition then stays in use, and the color just read is dropped.
          if (hooks_.run_materials) mat = hooks_.run_materials->try_emplace(it.key(), mat).first->second;
          ctx->materials[it.key()] = mat;
        });
      }
    }
  }
  if (const auto sky = doc.find("sky"); sky != doc.end()) {
    if (!sky->is_string()) {
      fail(scope, &*sky, {}, where + ": \"sky\" must name a material");
    } else if (auto it = ctx->materials.find(sky->get<std::string>()); it == ctx->materials.end()) {
      fail(scope, &*sky, {}, where + ": \"sky\" names no material of the scene: " + sky->get<std::string>());
    } else {
      out.sky = it->second;
    }
  }
  // Only the shape is checked here. A prefab is read when something first refers to it.
  const auto prefabs = doc.find("prefabs");
  if (prefabs != doc.end() && !prefabs->is_object())
    fail(scope, &*prefabs, {}, where + ": \"prefabs\" must be an object of templates");
  const auto objects = doc.find("objects");
  if (objects != doc.end() && !objects->is_array()) {
    fail(scope, &*objects, {}, where + ": \"objects\" must be a list of objects");
  } else if (objects != doc.end()) {
    for (const Json& def : *objects)
      if (SceneObject o = build_object(def, {}, scope, build)) out.roots.push_back(o);
  }
  // Runs after the last root, so a field in the first object can name the last one.
  finish(build);
  // Prefabs no object copies are still part of the file: checking looks at
  // them too.
  if (errors_ && prefabs != doc.end() && prefabs->is_object())
    for (auto it = prefabs->begin(); it != prefabs->end(); ++it) attempt(scope, &it.value(), {}, in_file, [&] {
        // Those already used by an object come from the cache and are not built again.
        prefab(it.key(), ctx);
      });
  return out;
}

// Creates one object and, by recursion, its children, all staged. Returns an empty handle if no
// object could be made, which callers skip when errors are being collected. Fields and bindings
// are only queued; finish must run before the objects are complete.
SceneObject SceneBuilder::build_object(const Json& def, SceneObject parent, Scope& scope, Build& build) {
  if (!def.is_object()) {
    fail(scope, &def, {}, scope.where + ": an object must be a JSON object, got " + describe_json(def));
    return {};
  }
  const auto name_it = def.find("name");
  if (name_it == def.end() || !name_it->is_string()) {
    fail(scope, &def, {}, scope.where + ": object without a name: " + describe_json(def));
    return {};
  }
  const std::string& name = name_it->get_ref<const std::string&>();
  const auto id_it = def.find("id");
  const bool id_given = id_it != def.end() && id_it->is_string();
  // When errors are being collected, the object goes on with its name as the id.
  if (id_it != def.end() && !id_given)
    fail(scope, &def, "id", scope.where + ": object " + quoted(name) + ": \"id\" must be a text");
  // Both arms are references into the JSON, so this is not a temporary. The queued entries keep
  // its address until finish.
  const std::string& id = id_given ? id_it->get_ref<const std::string&>() : name;
  // Spelled out only for a message: on the way to a good load it would cost
  // more than reading the values.
  const auto where = [&] { return scope.where + ": object " + quoted(id); };

  // Counts the object and its ancestors: a root has depth 1, its child 2. Checked before the
  // object is created, so a refusal leaves nothing of it behind.
  size_t depth = 1;
  for (const ObjectRecord* up = world_.record(parent); up; up = world_.record(world_.handle(up->parent))) ++depth;
  if (depth > kMaxNesting) {
    fail(scope, &def, {}, where() + ": objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
    return {};
  }

  SceneObject o = world_.create_object(name, parent, /*staged=*/true);
  if (!o) {
    fail(scope, &def, {}, where() + ": the world refused a new object");
    return {};
  }
  // Since the name stands in for a missing id, two objects named "Wall" without ids clash here
  // too. The first one keeps the entry.
  if (!scope.ids->try_emplace(id, o).second) fail(scope, &def, "id", scope.where + ": duplicate id " + quoted(id));
  ObjectRecord& r = *world_.record(o);
  if (scope.keep_ids) r.id = id;

  const ObjectRecord* p = world_.record(parent);
  ScenePartContext part_context(*scope.ctx, hooks_.audio_output);
  const Json* components = nullptr;
  const Json* children = nullptr;
  // The members can come in any order, so components and children are only noted here and handled
  // after the loop. "id" and "name" were used above and drop out through basic_member; a key left
  // over is looked up as a part.
  for (auto it = def.begin(); it != def.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    const auto member = [&] { return where() + "." + key; };
    if (key == "components"sv) components = &value;
    else if (key == "children"sv) children = &value;
    else if (key == "tag"sv) attempt(scope, &def, key, member, [&] { r.tag = read_value<std::string>(value); });
    else if (key == "layer"sv)
      attempt(scope, &def, key, member, [&] {
        r.layer = read_value<int32_t>(value);
        if (r.layer < 0 || r.layer > 31) {
          // The value was stored before the check, so it is put back to 0: layer 32 is reported
          // and the object goes on in layer 0.
          r.layer = 0;
          throw DataError("layers run from 0 to 31");
        }
      });
    else if (key == "active"sv) attempt(scope, &def, key, member, [&] { r.active_self = read_value<bool>(value); });
    else if (key == "position"sv) attempt(scope, &def, key, member, [&] { r.position = read_value<Vec3>(value); });
    else if (key == "rotation"sv)
      attempt(scope, &def, key, member, [&] { r.rotation = Quat::euler(read_value<Vec3>(value)); });
    else if (key == "scale"sv) attempt(scope, &def, key, member, [&] { r.scale = read_value<Vec3>(value); });
    else if (basic_member(key)) continue;
    else if (const PartType* part = parts_.find(key))
      attempt(scope, &def, key, where, [&] { part->read(value, r.parts, part_context); });
    else fail(scope, &def, key, where() + ": unknown member " + quoted(key));
  }
  // The parent's own value is already final, because children are built last. One switched-off
  // ancestor thus reaches every level below it.
  r.active_in_hierarchy = r.active_self && (!p || p->active_in_hierarchy);

  // Only objects with a button pay for looking up its bindings.
  if (r.parts.has<Button>())
    if (const auto button = def.find("button"); button != def.end())
      if (const auto on_click = button->find("onClick"); on_click != button->end() && on_click->is_array())
        build.buttons.push_back({o, &*on_click, &id, &scope});

  if (components) {
    if (!components->is_array()) {
      fail(scope, &def, "components", where() + ": \"components\" must be a list");
    } else {
      for (const Json& c : *components) {
        // c.end() only stands in when `c` is not an object; the test below looks at that first.
        const auto type_it = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type_it == c.end() || !type_it->is_string()) {
          fail(scope, &c, {}, where() + ": a component needs {\"type\": NAME}");
          continue;
        }
        const std::string& type = type_it->get_ref<const std::string&>();
        // The component is skipped only after the loop, so that all its unknown members and an
        // unknown type are reported together.
        bool members_ok = true;
        for (auto it = c.begin(); it != c.end(); ++it)
          if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
            fail(scope, &c, it.key(), where() + ": component " + type + ": unknown member " + quoted(it.key()));
            members_ok = false;
          }
        const TypeInfo* info = types_.find(type);
        if (!info) {
          fail(scope, &c, "type", where() + ": unknown component type " + quoted(type));
          continue;
        }
        if (!members_ok) continue;
        // Added now but filled in later, so that in finish a reference can find components of
        // objects further down the file.
        Component* comp = world_.add_component(o, *info);
        build.components.push_back({comp, &c, &id, &scope});
      }
    }
  }
  // Comes last: the children need this object's handle and its active state.
  if (children) {
    if (!children->is_array()) fail(scope, &def, "children", where() + ": \"children\" must be a list");
    else
      for (const Json& child : *children) build_object(child, o, scope, build);
  }
  return o;
}

// Second pass: sets the queued component fields, then the button bindings. Setting a field may ask
// for a template, which runs a nested build and finish; that uses a Build of its own, so the lists
// walked here do not change.
void SceneBuilder::finish(Build& build) {
  // One resolver per scope, not per component: components come in scope order.
  std::optional<ScopeResolver> scope_resolver;
  const Scope* resolving = nullptr;
  const auto resolver_for = [&](Scope& scope) -> ScopeResolver& {
    // Comparing addresses is enough, because the scopes stay in place in the deque.
    if (resolving != &scope) {
      scope_resolver.emplace(*scope.ids, scope.outer, scope.ctx,
                             [this, &scope](const std::string& n) { return prefab(n, scope.ctx); },
                             [this, &scope](const std::string& id) { return scene_copy(id, scope.ctx); });
      resolving = &scope;
    }
    return *scope_resolver;
  };
  for (const PendingComponent& pc : build.components) {
    Scope& scope = *pc.scope;
    const std::string& type = pc.component->type().name;
    const auto where = [&] { return scope.where + ": object " + quoted(*pc.object_id) + ": component " + type; };
    const Json& def = *pc.def;
    // Handled before the fields, because a component may have "enabled" and no "fields".
    if (const auto e = def.find("enabled"); e != def.end()) {
      if (!e->is_boolean()) fail(scope, &def, "enabled", where() + ": \"enabled\" must be true or false");
      else pc.component->enabled = e->get<bool>();
    }
    const auto fields = def.find("fields");
    if (fields == def.end()) continue;
    if (!fields->is_object()) {
      fail(scope, &def, "fields", where() + ": \"fields\" must be an object");
      continue;
    }
    ScopeResolver& resolver = resolver_for(scope);
    for (auto it = fields->begin(); it != fields->end(); ++it) {
      const FieldInfo* f = pc.component->type().field(it.key());
      const auto fwhere = [&] {
        return scope.where + ": object " + quoted(*pc.object_id) + ": field " + type + "." + it.key();
      };
      if (!f) {
        fail(scope, &*fields, it.key(), fwhere() + ": " + type + " has no such field");
        continue;
      }
      // A field counts as read-only if it has no setter or is not marked writable.
      if (!f->set || !f->writable) {
        fail(scope, &*fields, it.key(), fwhere() + ": read-only");
        continue;
      }
      // One attempt per field, so when errors are being collected a bad value does not hide the
      // next field's.
      attempt(scope, &*fields, it.key(), fwhere, [&] { f->set(*pc.component, it.value(), resolver); });
    }
  }

  for (const PendingButton& pb : build.buttons) {
    Scope& scope = *pb.scope;
    ScopeResolver resolver(*scope.ids, scope.outer, scope.ctx,
                           [&](const std::string& n) { return prefab(n, scope.ctx); },
                           [&](const std::string& id) { return scene_copy(id, scope.ctx); });
    Button* button = pb.object.part<Button>();
    for (size_t i = 0; i < pb.bindings->size(); ++i) {
      const Json& b = (*pb.bindings)[i];
      const auto where = [&] {
        return scope.where + ": object " + quoted(*pb.object_id) + ": field button.onClick[" + std::to_string(i) + "]";
      };
      // One attempt per binding, so the message can give its index, such as button.onClick[2].
      attempt(scope, &b, {}, where, [&] { bind(b, *button, resolver); });
    }
  }
}

// Checks one binding and adds an action for it to the button. Names are resolved now, so a wrong
// id, type or operation is an error of the load and not of a later click. The actions capture by
// value, as they run after the resolver is gone.
void SceneBuilder::bind(const Json& b, Button& button, Resolver& resolver) {
  if (!b.is_object()) throw DataError("a binding must be an object");
  if (b.contains("load")) {
    if (!b["load"].is_string() || b.size() != 1) throw DataError("expected {\"load\": SCENE}");
    const std::string scene = b["load"].get<std::string>();
    // A local copy, so the action does not hold on to the builder. An empty hook makes the click
    // do nothing.
    auto load = hooks_.load_scene;
    button.bindings.push_back([load, scene] {
      if (load) load(scene);
    });
  } else if (b.contains("activate") || b.contains("deactivate")) {
    const bool on = b.contains("activate");
    const Json& target = b[on ? "activate" : "deactivate"];
    // The size test also refuses a binding with both words: {"activate": "a", "deactivate": "b"}
    // has two members.
    if (!target.is_string() || b.size() != 1) throw DataError("expected {\"activate\": ID} or {\"deactivate\": ID}");
    const SceneObject o = resolver.object(target.get<std::string>());
    button.bindings.push_back([o, on] { o.set_active(on); });
  } else if (b.contains("target")) {
    for (auto it = b.begin(); it != b.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "args")
        throw DataError("unknown member " + quoted(it.key()));
    if (!b["target"].is_string() || !b.contains("component") || !b["component"].is_string() || !b.contains("op") ||
        !b["op"].is_string())
      throw DataError("expected {\"target\": ID, \"component\": TYPE, \"op\": NAME, \"args\": [...]}");
    const SceneObject o = resolver.object(b["target"].get<std::string>());
    const std::string type = b["component"].get<std::string>();
    const TypeInfo* info = types_.find(type);
    if (!info) throw DataError("unknown component type " + quoted(type));
    if (!resolver.has_component(o, type)) throw DataError(quoted(b["target"].get<std::string>()) + " has no " + type);
    const OpInfo* op = info->op(b["op"].get<std::string>());
    if (!op || !op->is_public) throw DataError(type + " has no public operation " + quoted(b["op"].get<std::string>()));
    // The arguments are bound once, here; each click then reuses `call`.
    auto call = op->bind(b.contains("args") ? b["args"] : Json::array(), resolver);
    // Keeps the object and the type name, not a component pointer. The component is looked up
    // again at each click, and if it is gone nothing happens.
    button.bindings.push_back([o, type, call] {
      if (Component* c = component_named(o, type)) call(*c);
    });
  } else {
    throw DataError("expected a binding with \"load\", \"activate\", \"deactivate\" or \"target\"");
  }
}

// Finds a prefab by name: from the cache, else from the scene's own "prefabs", else from a file in
// the prefab directory. A new one is built once as a trial before it is cached, so if that throws
// the cache stays without it.
Template SceneBuilder::prefab(const std::string& name, const std::shared_ptr<SceneContext>& ctx) {
  // The prefix keeps a prefab and a copied object of the same name apart in the cycle check.
  const std::string key = "prefab " + name;
  refuse_cycle(key, name);
  if (auto it = ctx->prefabs.find(name); it != ctx->prefabs.end()) return it->second;
  auto t = std::make_shared<TemplateData>();
  // Held weakly, as the lock in copy shows. The context's cache owns the template, and an owning
  // pointer back would keep both alive for good.
  t->context = ctx;
  if (ctx->scene.contains("prefabs") && ctx->scene["prefabs"].contains(name)) {
    t->def = ctx->scene["prefabs"][name];
    t->origin = ctx->file.string() + ": prefab " + quoted(name);
    t->file = ctx->file;
    // The definition is a copy, so paths found in it start at the prefab; this prefix makes them
    // count from the top of the scene file.
    t->pointer = "/prefabs/" + pointer_token(name);
  } else {
    // The name is checked before it becomes part of a file path.
    if (auto problem = data_name_problem(name)) throw DataError("prefab " + quoted(name) + ": " + *problem);
    const auto file = ctx->prefab_dir / (name + ".json");
    if (ctx->prefab_dir.empty() || !file_exists(file))
      throw DataError("no prefab named " + quoted(name) + " in the scene or in " + ctx->prefab_dir.string());
    try {
      t->def = read_json_file(file);
    } catch (const LoadError& e) {
      // Rethrown as DataError, the type that a prefab that cannot be found also gives.
      throw DataError(e.what());
    }
    t->origin = file.string();
    t->file = file;
  }
  validate_template(t, key, name, ctx);
  Template tmpl(t);
  ctx->prefabs[name] = tmpl;
  return tmpl;
}

// Makes a template from an object's definition in the scene file, so changes made to the live
// object since the load are not part of the copy.
Template SceneBuilder::scene_copy(const std::string& id, const std::shared_ptr<SceneContext>& ctx) {
  const std::string key = "copy " + id;
  refuse_cycle(key, id);
  if (auto it = ctx->copies.find(id); it != ctx->copies.end()) return it->second;
  if (!ctx->defs_indexed) index_scene_objects(*ctx);
  auto def = ctx->defs.find(id);
  if (def == ctx->defs.end()) throw DataError("no object with id " + quoted(id) + " to copy");
  auto t = std::make_shared<TemplateData>();
  t->def = *def->second;
  t->origin = ctx->file.string() + ": copy of " + quoted(id);
  // Tells build_template to let the copy see the scene's ids as well as its own.
  t->scene_copy = true;
  t->context = ctx;
  // Checking reads the object itself already; its copy would say it twice.
  if (!errors_) validate_template(t, key, id, ctx);
  Template tmpl(t);
  ctx->copies[id] = tmpl;
  return tmpl;
}

// validating_ is the stack of templates now being tried out. If `key` is already on it, the
// template needs itself: prefab a uses b, b uses a, and the message shows a → b → a. Without this
// the trial builds would recurse without end.
void SceneBuilder::refuse_cycle(const std::string& key, const std::string& label) const {
  auto first = std::find_if(validating_.begin(), validating_.end(), [&](const auto& v) { return v.first == key; });
  if (first == validating_.end()) return;
  std::string chain;
  for (auto it = first; it != validating_.end(); ++it) chain += quoted_name(it->second, 40) + " → ";
  throw DataError("a template that copies itself: " + chain + quoted_name(label, 40));
}

// Builds the template's objects in a fresh scope, so their ids do not clash with the scene's or
// with another copy's. The root gets no parent. The scope points into `t`, which must outlive the
// build, and the caller still has to run finish.
SceneObject SceneBuilder::build_template(const TemplateData& t, const std::shared_ptr<SceneContext>& ctx,
                                         Build& build) {
  Scope& scope = build.scopes.emplace_back();
  scope.where = t.origin;
  scope.ctx = ctx;
  scope.keep_ids = false;
  scope.file = t.file;
  scope.root = &t.def;
  scope.root_pointer = t.pointer;
  if (t.scene_copy) scope.outer = &ctx->ids;
  return build_object(t.def, {}, scope, build);
}

// Builds the template once in full and throws the result away, so mistakes show up when it is
// first referred to. finish is part of the trial because it resolves the templates nested in
// fields, which is where cycles appear.
void SceneBuilder::validate_template(const std::shared_ptr<const TemplateData>& t, const std::string& key,
                                     const std::string& label, const std::shared_ptr<SceneContext>& ctx) {
  validating_.emplace_back(key, label);
  Build build;
  SceneObject root;
  try {
    root = build_template(*t, ctx, build);
    finish(build);
  } catch (...) {
    // Popped on this path too, or a later use of the template would be taken for a cycle.
    validating_.pop_back();
    world_.discard_staged_subtree(root);
    throw;
  }
  validating_.pop_back();
  // Only this subtree is discarded, since the scene that asked for the template may itself be
  // staged.
  world_.discard_staged_subtree(root);
}

SceneObject SceneBuilder::instantiate(const Template& t, Vec3 position, Quat rotation) {
  return copy(t, std::make_pair(position, rotation));
}

SceneObject SceneBuilder::instantiate(const Template& t) { return copy(t, std::nullopt); }

// Builds a template for real, places it if a pose is given, and commits it. Returns an empty
// handle if the template is empty or its context is gone. A copy made while another is in progress
// counts as nested, and one asked for at kMaxCopyDepth is refused.
SceneObject SceneBuilder::copy(const Template& t, const std::optional<std::pair<Vec3, Quat>>& pose) {
  const TemplateData* data = t.data();
  if (!data) return {};
  auto ctx = data->context.lock();
  if (!ctx) return {};
  if (copy_depth_ >= kMaxCopyDepth)
    throw DataError("copies nested more than " + std::to_string(kMaxCopyDepth) +
                    " deep (each copy's creation copies again): " + data->origin);
  ++copy_depth_;
  // Lowers the depth on every way out, exceptions included. It lives past commit_staged, so copies
  // made during the commit count as nested.
  struct Unnest {
    int& depth;
    ~Unnest() { --depth; }
  } unnest{copy_depth_};
  Build build;
  SceneObject root;
  try {
    root = build_template(*data, ctx, build);
    finish(build);
  } catch (const std::exception&) {
    // Nothing else is staged while the scene runs.
    world_.discard_staged();
    throw;
  }
  // Placed before the commit, while searches cannot find the object yet. The root has no parent,
  // so its world and local values are the same.
  if (pose) {
    world_.set_world_position(root.index(), pose->first);
    world_.set_world_rotation(root.index(), pose->second);
  }
  world_.commit_staged({root});
  return root;
}

}  // namespace zd
