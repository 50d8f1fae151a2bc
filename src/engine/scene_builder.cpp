#include "engine/scene_builder.hpp"

#include <algorithm>
#include <deque>

#include "engine/data_limits.hpp"

namespace zd {

namespace {

const std::set<std::string> kObjectMembers = {
    "id",       "name",  "tag",    "layer",  "active", "position",  "rotation", "scale",
    "rect",     "button", "text",  "input",  "slider", "sprite",    "renderer", "collider",
    "body",     "audio", "video",  "animation", "mover", "camera", "light", "components", "children"};
const std::set<std::string> kMeshes = {"box", "sphere", "cylinder", "capsule", "plane"};

std::string quoted(const std::string& s) { return quoted_name(s); }

// Reads the members of a part description with messages that name them. The
// location is kept in pieces and joined only for a message.
class PartReader {
 public:
  PartReader(const Json& j, const std::string& where, const char* part,
             std::initializer_list<std::string_view> allowed)
      : j_(j), where_(where), part_(part) {
    if (!j_.is_object()) throw LoadError(prefix() + ": expected an object, got " + describe_json(j_));
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        throw LoadError(prefix() + ": unknown member " + quoted(it.key()));
  }
  // For an object whose members were checked already.
  PartReader(const Json& j, const std::string& where) : j_(j), where_(where) {}
  template <class T>
  T get(const char* member, T fallback) const {
    const auto it = j_.find(member);
    if (it == j_.end()) return fallback;
    T v = fallback;
    NoReferences none;
    try {
      Codec<T>::decode(*it, v, none);
    } catch (const DataError& e) {
      throw LoadError(prefix() + "." + member + ": " + e.what());
    }
    return v;
  }
  const Json& raw(const char* member) const { return j_[member]; }
  bool has(const char* member) const { return j_.contains(member); }

 private:
  std::string prefix() const { return part_ ? where_ + ": " + part_ : where_; }
  const Json& j_;
  const std::string& where_;
  const char* part_ = nullptr;
};

}  // namespace

Json object_token(const SceneObject& o) {
  if (!o) return nullptr;
  return Json{{"object", o.index()}, {"generation", o.generation()}};
}

Json material_token(const MaterialRef& m) {
  if (!m) return nullptr;
  return Json{{"material", m->name}, {"instance", reinterpret_cast<uintptr_t>(m.get())}};
}

struct SceneBuilder::Scope {
  std::map<std::string, SceneObject> own;
  std::map<std::string, SceneObject>* ids = &own;
  const std::map<std::string, SceneObject>* outer = nullptr;
  std::string where;
  std::shared_ptr<SceneContext> ctx;
  bool scene_level = false;  // ids and descriptions become the scene's
  bool keep_ids = true;      // copies have no id of their own
};

struct SceneBuilder::Build {
  std::deque<Scope> scopes;
  std::vector<PendingComponent> components;
  std::vector<PendingButton> buttons;
};

namespace {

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
  std::shared_ptr<SceneContext> shared_;
  SceneContext& ctx_;
  TemplateFn prefab_;
  TemplateFn copy_;
};

}  // namespace

LoadedScene SceneBuilder::build_scene(Json scene, const std::filesystem::path& file,
                                      const std::filesystem::path& prefab_dir) {
  const std::string where = file.string();
  if (!scene.is_object()) throw LoadError(where + ": a scene file holds an object");
  for (auto it = scene.begin(); it != scene.end(); ++it)
    if (it.key() != "objects" && it.key() != "prefabs" && it.key() != "materials" && it.key() != "sky")
      throw LoadError(where + ": unknown scene member " + quoted(it.key()));

  LoadedScene out;
  auto ctx = std::make_shared<SceneContext>();
  ctx->file = file;
  ctx->scene = std::move(scene);
  ctx->prefab_dir = prefab_dir;
  out.context = ctx;

  if (ctx->scene.contains("materials")) {
    const Json& mats = ctx->scene["materials"];
    if (!mats.is_object()) throw LoadError(where + ": \"materials\" must be an object of materials");
    for (auto it = mats.begin(); it != mats.end(); ++it) {
      const std::string material = "material " + quoted(it.key());
      PartReader m(it.value(), where, material.c_str(), {"color"});
      auto mat = std::make_shared<Material>();
      mat->name = it.key();
      mat->color = m.get<Color>("color", Color{1, 1, 1, 1});
      if (hooks_.run_materials) mat = hooks_.run_materials->try_emplace(it.key(), mat).first->second;
      ctx->materials[it.key()] = mat;
    }
  }
  if (ctx->scene.contains("sky")) {
    const Json& sky = ctx->scene["sky"];
    if (!sky.is_string()) throw LoadError(where + ": \"sky\" must name a material");
    auto it = ctx->materials.find(sky.get<std::string>());
    if (it == ctx->materials.end())
      throw LoadError(where + ": \"sky\" names no material of the scene: " + sky.get<std::string>());
    out.sky = it->second;
  }
  if (ctx->scene.contains("prefabs") && !ctx->scene["prefabs"].is_object())
    throw LoadError(where + ": \"prefabs\" must be an object of templates");
  if (ctx->scene.contains("objects") && !ctx->scene["objects"].is_array())
    throw LoadError(where + ": \"objects\" must be a list of objects");

  Build build;
  Scope& scope = build.scopes.emplace_back();
  scope.ids = &ctx->ids;
  scope.where = where;
  scope.ctx = ctx;
  scope.scene_level = true;
  if (ctx->scene.contains("objects"))
    for (const Json& def : ctx->scene["objects"]) out.roots.push_back(build_object(def, {}, scope, build));
  finish(build);
  return out;
}

SceneObject SceneBuilder::build_object(const Json& def, SceneObject parent, Scope& scope, Build& build) {
  if (!def.is_object()) throw LoadError(scope.where + ": an object must be a JSON object, got " + describe_json(def));
  if (!def.contains("name") || !def["name"].is_string())
    throw LoadError(scope.where + ": object without a name: " + describe_json(def));
  for (auto it = def.begin(); it != def.end(); ++it)
    if (!kObjectMembers.count(it.key()))
      throw LoadError(scope.where + ": object " + quoted(def.value("id", def["name"].get<std::string>())) +
                      ": unknown member " + quoted(it.key()));
  const std::string name = def["name"].get<std::string>();
  if (def.contains("id") && !def["id"].is_string())
    throw LoadError(scope.where + ": object " + quoted(name) + ": \"id\" must be a text");
  const std::string id = def.contains("id") ? def["id"].get<std::string>() : name;
  const std::string where = scope.where + ": object " + quoted(id);
  if (scope.ids->count(id)) throw LoadError(scope.where + ": duplicate id " + quoted(id));

  size_t depth = 1;
  for (const ObjectRecord* up = world_.record(parent); up; up = world_.record(world_.handle(up->parent))) ++depth;
  if (depth > kMaxNesting)
    throw LoadError(where + ": objects nested deeper than " + std::to_string(kMaxNesting) + " levels");

  SceneObject o = world_.create_object(name, parent, /*staged=*/true);
  if (!o) throw LoadError(where + ": the world refused a new object");
  (*scope.ids)[id] = o;
  if (scope.scene_level) scope.ctx->defs[id] = &def;
  ObjectRecord& r = *world_.record(o);
  if (scope.keep_ids) r.id = id;

  PartReader basics(def, where);
  r.tag = basics.get<std::string>("tag", "Untagged");
  r.layer = basics.get<int32_t>("layer", 0);
  if (r.layer < 0 || r.layer > 31) throw LoadError(where + ".layer: layers run from 0 to 31");
  r.active_self = basics.get<bool>("active", true);
  const ObjectRecord* p = world_.record(parent);
  r.active_in_hierarchy = r.active_self && (!p || p->active_in_hierarchy);
  r.position = basics.get<Vec3>("position", Vec3{});
  r.rotation = Quat::euler(basics.get<Vec3>("rotation", Vec3{}));
  r.scale = basics.get<Vec3>("scale", Vec3{1, 1, 1});
  apply_parts(def, r, where, *scope.ctx);

  if (def.contains("button")) {
    const Json& b = def["button"];
    if (b.contains("onClick")) build.buttons.push_back({o, &b["onClick"], id, &scope});
  }

  if (def.contains("components")) {
    if (!def["components"].is_array()) throw LoadError(where + ": \"components\" must be a list");
    for (const Json& c : def["components"]) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw LoadError(where + ": a component needs {\"type\": NAME}");
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
          throw LoadError(where + ": component " + c["type"].get<std::string>() + ": unknown member " +
                          quoted(it.key()));
      const std::string type = c["type"].get<std::string>();
      const TypeInfo* info = types_.find(type);
      if (!info) throw LoadError(where + ": unknown component type " + quoted(type));
      Component* comp = world_.add_component(o, *info);
      build.components.push_back({comp, &c, id, &scope});
    }
  }
  if (def.contains("children")) {
    if (!def["children"].is_array()) throw LoadError(where + ": \"children\" must be a list");
    for (const Json& child : def["children"]) build_object(child, o, scope, build);
  }
  return o;
}

void SceneBuilder::apply_parts(const Json& def, ObjectRecord& r, const std::string& where,
                               const SceneContext& ctx) {
  if (def.contains("rect")) {
    PartReader p(def["rect"], where, "rect", {"size", "pivot", "world"});
    r.rect = Rect{p.get<Vec2>("size", Vec2{100, 100}), p.get<Vec2>("pivot", Vec2{0.5f, 0.5f}),
                  p.get<bool>("world", false)};
  }
  if (def.contains("button")) {
    PartReader p(def["button"], where, "button", {"interactable", "color", "onClick"});
    r.button.emplace();
    r.button->interactable = p.get<bool>("interactable", true);
    r.button->color = p.get<Color>("color", Color{1, 1, 1, 1});
    if (p.has("onClick") && !p.raw("onClick").is_array())
      throw LoadError(where + ": button.onClick must be a list of bindings");
  }
  if (def.contains("text")) {
    if (!def["text"].is_string()) throw LoadError(where + ": text must be a text, got " + describe_json(def["text"]));
    r.text = TextLabel{def["text"].get<std::string>()};
  }
  if (def.contains("input")) {
    PartReader p(def["input"], where, "input", {"text"});
    r.input = InputField{p.get<std::string>("text", "")};
  }
  if (def.contains("slider")) {
    PartReader p(def["slider"], where, "slider", {"min", "max", "value", "fill"});
    r.slider = Slider(p.get<float>("min", 0), p.get<float>("max", 1), p.get<float>("value", 0));
    r.slider->fill = p.get<Color>("fill", Color{1, 1, 1, 1});
  }
  if (def.contains("sprite")) {
    PartReader p(def["sprite"], where, "sprite", {"color"});
    r.sprite = Sprite{p.get<Color>("color", Color{1, 1, 1, 1})};
  }
  if (def.contains("renderer")) {
    PartReader p(def["renderer"], where, "renderer", {"mesh", "materials"});
    const auto mesh = p.get<std::string>("mesh", "box");
    if (!kMeshes.count(mesh)) throw LoadError(where + ": renderer.mesh: unknown mesh " + quoted(mesh));
    std::vector<MaterialRef> mats;
    for (const auto& name : p.get<std::vector<std::string>>("materials", {})) {
      auto it = ctx.materials.find(name);
      if (it == ctx.materials.end())
        throw LoadError(where + ": renderer.materials: no material named " + quoted(name) + " in the scene");
      mats.push_back(it->second);
    }
    r.renderer.emplace(std::move(mats));
    r.renderer->mesh = mesh;
  }
  if (def.contains("collider")) {
    PartReader p(def["collider"], where, "collider", {"shape", "size", "radius", "height", "trigger", "center"});
    Collider c;
    const auto shape = p.get<std::string>("shape", "box");
    if (shape == "box") c.shape = ColliderShape::Box;
    else if (shape == "sphere") c.shape = ColliderShape::Sphere;
    else if (shape == "capsule") c.shape = ColliderShape::Capsule;
    else throw LoadError(where + ": collider.shape: unknown shape " + quoted(shape));
    c.size = p.get<Vec3>("size", c.size);
    c.radius = p.get<float>("radius", c.radius);
    c.height = p.get<float>("height", c.height);
    c.center = p.get<Vec3>("center", c.center);
    c.trigger = p.get<bool>("trigger", false);
    r.collider = c;
  }
  if (def.contains("body")) {
    PartReader p(def["body"], where, "body", {"kinematic", "mass"});
    r.body = Body{p.get<bool>("kinematic", false), p.get<float>("mass", 1)};
  }
  if (def.contains("audio")) {
    PartReader p(def["audio"], where, "audio", {"clip", "length"});
    r.audio.emplace();
    r.audio->clip = p.get<std::string>("clip", "");
    r.audio->length = p.get<float>("length", 0);
    r.audio->output = hooks_.audio_output;
  }
  if (def.contains("video")) {
    PartReader p(def["video"], where, "video", {});
    r.video.emplace();
  }
  if (def.contains("animation")) {
    PartReader p(def["animation"], where, "animation", {"clips"});
    r.animation = AnimationPart{p.get<std::vector<std::string>>("clips", {})};
  }
  if (def.contains("mover")) {
    PartReader p(def["mover"], where, "mover", {"radius", "height", "center"});
    MoverPart m;
    m.radius = p.get<float>("radius", m.radius);
    m.height = p.get<float>("height", m.height);
    m.center = p.get<Vec3>("center", m.center);
    r.mover = m;
  }
  if (def.contains("light")) {
    PartReader p(def["light"], where, "light", {"type", "color", "intensity", "range"});
    LightPart l;
    const auto type = p.get<std::string>("type", "directional");
    if (type == "directional") l.type = LightType::Directional;
    else if (type == "point") l.type = LightType::Point;
    else throw LoadError(where + ": light.type: unknown light type " + quoted(type) + " (directional or point)");
    const Vec3 rgb = p.get<Vec3>("color", Vec3{1, 1, 1});
    l.color = Color{rgb.x, rgb.y, rgb.z, 1};
    l.intensity = p.get<float>("intensity", l.intensity);
    l.range = p.get<float>("range", l.range);
    r.light = l;
  }
  if (def.contains("camera")) {
    PartReader p(def["camera"], where, "camera", {"main", "fov"});
    r.camera = CameraPart{p.get<bool>("main", true), p.get<float>("fov", 60)};
  }
}

void SceneBuilder::finish(Build& build) {
  // Locations are spelled out only when something is wrong: on the way to a
  // good load they would cost more than reading the values.
  for (const PendingComponent& pc : build.components) {
    Scope& scope = *pc.scope;
    const std::string& type = pc.component->type().name;
    const auto where = [&] { return scope.where + ": object " + quoted(pc.object_id) + ": component " + type; };
    const Json& def = *pc.def;
    if (const auto e = def.find("enabled"); e != def.end()) {
      if (!e->is_boolean()) throw LoadError(where() + ": \"enabled\" must be true or false");
      pc.component->enabled = e->get<bool>();
    }
    const auto fields = def.find("fields");
    if (fields == def.end()) continue;
    if (!fields->is_object()) throw LoadError(where() + ": \"fields\" must be an object");
    ScopeResolver resolver(*scope.ids, scope.outer, scope.ctx,
                           [&](const std::string& n) { return prefab(n, scope.ctx); },
                           [&](const std::string& id) { return scene_copy(id, scope.ctx); });
    for (auto it = fields->begin(); it != fields->end(); ++it) {
      const FieldInfo* f = pc.component->type().field(it.key());
      const auto fwhere = [&] {
        return scope.where + ": object " + quoted(pc.object_id) + ": field " + type + "." + it.key();
      };
      if (!f) throw LoadError(fwhere() + ": " + type + " has no such field");
      if (!f->set || !f->writable) throw LoadError(fwhere() + ": read-only");
      try {
        f->set(*pc.component, it.value(), resolver);
      } catch (const DataError& e) {
        throw LoadError(fwhere() + ": " + e.what());
      } catch (const LoadError& e) {
        throw LoadError(fwhere() + ": " + e.what());
      }
    }
  }

  for (const PendingButton& pb : build.buttons) {
    Scope& scope = *pb.scope;
    ScopeResolver resolver(*scope.ids, scope.outer, scope.ctx,
                           [&](const std::string& n) { return prefab(n, scope.ctx); },
                           [&](const std::string& id) { return scene_copy(id, scope.ctx); });
    Button* button = pb.object.button();
    for (size_t i = 0; i < pb.bindings->size(); ++i) {
      const Json& b = (*pb.bindings)[i];
      const std::string where = scope.where + ": object " + quoted(pb.object_id) + ": field button.onClick[" +
                                std::to_string(i) + "]";
      try {
        if (!b.is_object()) throw DataError("a binding must be an object");
        if (b.contains("load")) {
          if (!b["load"].is_string() || b.size() != 1) throw DataError("expected {\"load\": SCENE}");
          const std::string scene = b["load"].get<std::string>();
          auto load = hooks_.load_scene;
          button->bindings.push_back([load, scene] {
            if (load) load(scene);
          });
        } else if (b.contains("activate") || b.contains("deactivate")) {
          const bool on = b.contains("activate");
          const Json& target = b[on ? "activate" : "deactivate"];
          if (!target.is_string() || b.size() != 1) throw DataError("expected {\"activate\": ID} or {\"deactivate\": ID}");
          const SceneObject o = resolver.object(target.get<std::string>());
          button->bindings.push_back([o, on] { o.set_active(on); });
        } else if (b.contains("target")) {
          for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "args")
              throw DataError("unknown member " + quoted(it.key()));
          if (!b["target"].is_string() || !b.contains("component") || !b["component"].is_string() ||
              !b.contains("op") || !b["op"].is_string())
            throw DataError("expected {\"target\": ID, \"component\": TYPE, \"op\": NAME, \"args\": [...]}");
          const SceneObject o = resolver.object(b["target"].get<std::string>());
          const std::string type = b["component"].get<std::string>();
          const TypeInfo* info = types_.find(type);
          if (!info) throw DataError("unknown component type " + quoted(type));
          if (!resolver.has_component(o, type)) throw DataError(quoted(b["target"].get<std::string>()) + " has no " + type);
          const OpInfo* op = info->op(b["op"].get<std::string>());
          if (!op || !op->is_public)
            throw DataError(type + " has no public operation " + quoted(b["op"].get<std::string>()));
          auto call = op->bind(b.contains("args") ? b["args"] : Json::array(), resolver);
          button->bindings.push_back([o, type, call] {
            if (Component* c = component_named(o, type)) call(*c);
          });
        } else {
          throw DataError("expected a binding with \"load\", \"activate\", \"deactivate\" or \"target\"");
        }
      } catch (const DataError& e) {
        throw LoadError(where + ": " + e.what());
      }
    }
  }
}

Template SceneBuilder::prefab(const std::string& name, const std::shared_ptr<SceneContext>& ctx) {
  const std::string key = "prefab " + name;
  refuse_cycle(key, name);
  if (auto it = ctx->prefabs.find(name); it != ctx->prefabs.end()) return it->second;
  auto t = std::make_shared<TemplateData>();
  t->context = ctx;
  if (ctx->scene.contains("prefabs") && ctx->scene["prefabs"].contains(name)) {
    t->def = ctx->scene["prefabs"][name];
    t->origin = ctx->file.string() + ": prefab " + quoted(name);
  } else {
    if (auto problem = data_name_problem(name)) throw DataError("prefab " + quoted(name) + ": " + *problem);
    const auto file = ctx->prefab_dir / (name + ".json");
    if (ctx->prefab_dir.empty() || !file_exists(file))
      throw DataError("no prefab named " + quoted(name) + " in the scene or in " + ctx->prefab_dir.string());
    try {
      t->def = read_json_file(file);
    } catch (const LoadError& e) {
      throw DataError(e.what());
    }
    t->origin = file.string();
  }
  validate_template(t, key, name, ctx);
  Template tmpl(t);
  ctx->prefabs[name] = tmpl;
  return tmpl;
}

Template SceneBuilder::scene_copy(const std::string& id, const std::shared_ptr<SceneContext>& ctx) {
  const std::string key = "copy " + id;
  refuse_cycle(key, id);
  if (auto it = ctx->copies.find(id); it != ctx->copies.end()) return it->second;
  auto def = ctx->defs.find(id);
  if (def == ctx->defs.end()) throw DataError("no object with id " + quoted(id) + " to copy");
  auto t = std::make_shared<TemplateData>();
  t->def = *def->second;
  t->origin = ctx->file.string() + ": copy of " + quoted(id);
  t->scene_copy = true;
  t->context = ctx;
  validate_template(t, key, id, ctx);
  Template tmpl(t);
  ctx->copies[id] = tmpl;
  return tmpl;
}

void SceneBuilder::refuse_cycle(const std::string& key, const std::string& label) const {
  auto first = std::find_if(validating_.begin(), validating_.end(), [&](const auto& v) { return v.first == key; });
  if (first == validating_.end()) return;
  std::string chain;
  for (auto it = first; it != validating_.end(); ++it) chain += quoted_name(it->second, 40) + " → ";
  throw DataError("a template that copies itself: " + chain + quoted_name(label, 40));
}

SceneObject SceneBuilder::build_template(const TemplateData& t, const std::shared_ptr<SceneContext>& ctx,
                                         Build& build) {
  Scope& scope = build.scopes.emplace_back();
  scope.where = t.origin;
  scope.ctx = ctx;
  scope.keep_ids = false;
  if (t.scene_copy) scope.outer = &ctx->ids;
  return build_object(t.def, {}, scope, build);
}

void SceneBuilder::validate_template(const std::shared_ptr<const TemplateData>& t, const std::string& key,
                                     const std::string& label, const std::shared_ptr<SceneContext>& ctx) {
  validating_.emplace_back(key, label);
  Build build;
  SceneObject root;
  try {
    root = build_template(*t, ctx, build);
    finish(build);
  } catch (...) {
    validating_.pop_back();
    world_.discard_staged_subtree(root);
    throw;
  }
  validating_.pop_back();
  world_.discard_staged_subtree(root);
}

SceneObject SceneBuilder::instantiate(const Template& t, Vec3 position, Quat rotation) {
  return copy(t, std::make_pair(position, rotation));
}

SceneObject SceneBuilder::instantiate(const Template& t) { return copy(t, std::nullopt); }

SceneObject SceneBuilder::copy(const Template& t, const std::optional<std::pair<Vec3, Quat>>& pose) {
  const TemplateData* data = t.data();
  if (!data) return {};
  auto ctx = data->context.lock();
  if (!ctx) return {};
  if (copy_depth_ >= kMaxCopyDepth)
    throw DataError("copies nested more than " + std::to_string(kMaxCopyDepth) +
                    " deep (each copy's creation copies again): " + data->origin);
  ++copy_depth_;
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
  if (pose) {
    world_.set_world_position(root.index(), pose->first);
    world_.set_world_rotation(root.index(), pose->second);
  }
  world_.commit_staged({root});
  return root;
}

}  // namespace zd
