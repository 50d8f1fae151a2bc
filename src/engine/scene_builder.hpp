#pragma once
// Builds scene objects from scene data through the type registry: a whole
// scene (staged, so a failed load leaves the running scene as it was) or a
// copy of a template at run time.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/game_data.hpp"
#include "engine/world.hpp"
#include "platform/part_table.hpp"
#include "platform/registry.hpp"

namespace zd {

struct SceneContext {
  std::filesystem::path file;
  Json scene;  // the scene file as read, kept for copies of scene objects
  std::filesystem::path prefab_dir;
  std::map<std::string, MaterialRef> materials;
  std::map<std::string, SceneObject> ids;
  // Scene object descriptions by id, indexed at the first copy of one: most
  // scenes copy none of their objects.
  std::map<std::string, const Json*> defs;
  bool defs_indexed = false;
  std::map<std::string, Template> prefabs;
  std::map<std::string, Template> copies;  // copies of scene objects by id
};

struct TemplateData {
  Json def;
  std::string origin;  // where the description came from, for messages
  std::filesystem::path file;  // and the file and JSON pointer it sits at
  std::string pointer;
  std::weak_ptr<SceneContext> context;
  bool scene_copy = false;
};

// Comparable stand-ins for live references, equal exactly when the
// references are: used by field checks and their messages.
Json object_token(const SceneObject& o);
Json material_token(const MaterialRef& m);

struct LoadedScene {
  std::vector<SceneObject> roots;
  std::shared_ptr<SceneContext> context;
  MaterialRef sky;
};

// What a scene's bindings and parts need from the engine.
struct BuilderHooks {
  std::function<void(const std::string& scene)> load_scene;
  AudioOutput* audio_output = nullptr;
  // Materials of the whole run by name: a scene naming a material that an
  // earlier scene of the run made gets that very material, with whatever
  // the game did to it (the garage's paint shows on the car in a level).
  // Null: every scene makes its own.
  std::map<std::string, MaterialRef>* run_materials = nullptr;
  // The parts scene data may name; null: the engine's own.
  const PartTable* parts = nullptr;
};

// One error of a data file, found in checking mode.
struct FoundError {
  std::string message;  // file, object and field, as a failed load says it
  std::filesystem::path file;
  std::string pointer;  // the JSON pointer of the value in that file; empty when unknown
};

// How deep copies may nest at run time: a copy whose creation copies again,
// and so on. Real spawners nest a few levels; a template that copies itself
// by another way than its data (a component copying its own object) would
// otherwise recurse until the stack is gone.
inline constexpr int kMaxCopyDepth = 64;

class SceneBuilder {
 public:
  SceneBuilder(World& world, const TypeRegistry& types, BuilderHooks hooks);

  // Checking mode: while set, a build records every error it finds here and
  // goes on with the next object, component, part or field, instead of
  // stopping at the first. What it staged is then good only for discarding.
  void collect_errors(std::vector<FoundError>* sink) { errors_ = sink; }

  // Builds every object of a scene file as staged objects. Throws LoadError
  // naming the file, the object and the field; the caller then discards
  // what was staged.
  LoadedScene build_scene(Json scene, const std::filesystem::path& file,
                          const std::filesystem::path& prefab_dir);

  // Copies a template into the running scene at a world position and rotation.
  SceneObject instantiate(const Template& t, Vec3 position, Quat rotation);
  // At the template's own position and rotation.
  SceneObject instantiate(const Template& t);

 private:
  struct Scope;
  struct PendingComponent {
    Component* component;
    const Json* def;
    const std::string* object_id;  // in the description, which outlives the build
    Scope* scope;
  };
  struct PendingButton {
    SceneObject object;
    const Json* bindings;
    const std::string* object_id;  // in the description, which outlives the build
    Scope* scope;
  };
  struct Build;

  SceneObject build_object(const Json& def, SceneObject parent, Scope& scope, Build& build);
  void finish(Build& build);
  // Throws LoadError(message), or records it in checking mode. `node`, its
  // `member` and that member's `sub` member say where in the scope's
  // document the error sits.
  void fail(const Scope& scope, const Json* node, std::string_view member, std::string message,
            std::string_view sub = {});
  // Runs `f`, turning its DataError or LoadError into `fail` with the
  // location `where()` in front.
  template <class F, class Where>
  void attempt(const Scope& scope, const Json* node, std::string_view member, Where&& where, F&& f);
  void bind(const Json& binding, Button& button, Resolver& resolver);
  Template prefab(const std::string& name, const std::shared_ptr<SceneContext>& ctx);
  Template scene_copy(const std::string& id, const std::shared_ptr<SceneContext>& ctx);
  // Builds the template once, staged and then dropped, so its errors surface
  // at load and a template that copies itself, directly or through others,
  // is refused with the chain named.
  void validate_template(const std::shared_ptr<const TemplateData>& t, const std::string& key,
                         const std::string& label, const std::shared_ptr<SceneContext>& ctx);
  // Throws when the template `key` is being validated already: its data
  // copies itself.
  void refuse_cycle(const std::string& key, const std::string& label) const;
  SceneObject build_template(const TemplateData& t, const std::shared_ptr<SceneContext>& ctx,
                             Build& build);
  SceneObject copy(const Template& t, const std::optional<std::pair<Vec3, Quat>>& pose);

  World& world_;
  const TypeRegistry& types_;
  BuilderHooks hooks_;
  const PartTable& parts_;
  std::vector<FoundError>* errors_ = nullptr;
  // The templates being validated, outermost first: (key, name for messages).
  std::vector<std::pair<std::string, std::string>> validating_;
  int copy_depth_ = 0;
};

}  // namespace zd
