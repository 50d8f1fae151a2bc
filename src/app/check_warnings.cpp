/*
 * Builds the warnings for one loaded scene. Timer labels are compared with what their components
 * will write, and that has to happen before the engine runs its first frame. After that frame the
 * checkpoint chains are walked from the start zones, and the slots they reach are kept in one set.
 * The unreached-checkpoint and volume checks both read that set. Volumes are then compared in
 * pairs as oriented boxes, and buttons are tested last against the object references found in
 * component fields.
 */
#include "app/check_warnings.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "garage/createCar.hpp"
#include "play/checpoint.hpp"
#include "play/checpointstart.hpp"
#include "play/timer.hpp"
#include "play/timergame.hpp"

namespace zd {

// Separating axis test: two boxes are apart exactly when their projections are apart on one of at
// most 15 axes, the three of each box and the nine cross products of their edges.
bool boxes_overlap(const OrientedBox& a, const OrientedBox& b, float tolerance) {
  std::vector<Vec3> axes(a.axes.begin(), a.axes.end());
  axes.insert(axes.end(), b.axes.begin(), b.axes.end());
  for (const Vec3& u : a.axes)
    for (const Vec3& v : b.axes) {
      // Parallel edges give a cross product near zero. Dividing by its length would make a
      // meaningless axis, and the boxes' own axes already cover that direction.
      const Vec3 c = cross(u, v);
      if (c.sqr_length() > 1e-8f) axes.push_back(c * (1 / c.length()));
    }
  // Half the length of the box's projection on a unit axis. Half extents (2, 1, 1) turned 45
  // degrees about y reach 2 * 0.707 + 1 * 0.707, about 2.12, along x.
  auto radius = [](const OrientedBox& box, Vec3 axis) {
    return box.half.x * std::abs(dot(box.axes[0], axis)) + box.half.y * std::abs(dot(box.axes[1], axis)) +
           box.half.z * std::abs(dot(box.axes[2], axis));
  };
  const Vec3 d = b.centre - a.centre;
  // One separating axis settles it. Two boxes of half extent 0.5 whose centres are 0.995 apart
  // count as separate at tolerance 0.01, since 0.995 >= 0.99; at 0.98 they overlap.
  for (const Vec3& axis : axes)
    if (std::abs(dot(d, axis)) >= radius(a, axis) + radius(b, axis) - tolerance) return false;
  return true;
}

namespace {

std::string id_of(Engine& engine, const SceneObject& o) {
  const ObjectRecord* r = engine.world().record(o);
  if (!r) return "?";
  return "\"" + (r->id.empty() ? r->name : r->id) + "\"";
}

// Answers nothing for an object without a collider or with one that is not a trigger, so solid
// geometry never enters the overlap check.
std::optional<OrientedBox> trigger_box(Engine& engine, const SceneObject& o) {
  const Collider* c = o.part<Collider>();
  if (!c || !c->trigger) return std::nullopt;
  const Vec3 s = engine.world().world_scale(o.index());
  const Quat q = o.rotation();
  Vec3 half;
  // Every shape becomes a box that encloses it, so round shapes may be reported when only their
  // corners meet. A sphere of radius 0.5 under scale (2, 1, 3) takes the largest factor and gets
  // half extents of 1.5.
  if (c->shape == ColliderShape::Box) half = {c->size.x * s.x / 2, c->size.y * s.y / 2, c->size.z * s.z / 2};
  else if (c->shape == ColliderShape::Sphere) half = Vec3{1, 1, 1} * (c->radius * std::max({s.x, s.y, s.z}));
  else half = {c->radius * s.x, c->height * s.y / 2, c->radius * s.z};
  // The collider's centre is an offset in the object's own space: it is scaled first, then
  // rotated, then added to the position.
  return OrientedBox{o.position() + q * Vec3{c->center.x * s.x, c->center.y * s.y, c->center.z * s.z},
                     {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()},
                     half};
}

// Every component, on active objects or not: checkpoints wait inactive
// until the car reaches the one before.
std::vector<Component*> every_component(World& world) {
  // A list taken at the moment of the call. scene_warnings takes a new one after the first frame
  // instead of keeping the earlier pointers.
  std::vector<Component*> out;
  world.for_each_object([&](SceneObject o) {
    for (Component* c : o.components()) out.push_back(c);
  });
  return out;
}

bool has_type(const SceneObject& o, std::string_view type) {
  for (Component* c : o.components())
    if (c->type().name == type) return true;
  return false;
}

// Hands out each object as {"obj": slot}, so references in any field can
// be found without knowing the field's type.
class SlotTokens final : public Resolver {
 public:
  // Fields are only read through this resolver, never filled, so the lookups can all answer empty.
  SceneObject object(const std::string&) override { return {}; }
  MaterialRef material(const std::string&) override { return nullptr; }
  Template prefab(const std::string&) override { return {}; }
  Template copy_of(const std::string&) override { return {}; }
  bool has_component(SceneObject, const std::string&) override { return false; }
  // An empty reference becomes null, which collect_slots passes over.
  Json token(SceneObject o) override { return o ? Json{{"obj", o.index()}} : Json(nullptr); }
  Json token(const MaterialRef&) override { return nullptr; }
};

void collect_slots(const Json& j, std::set<uint32_t>& out) {
  if (j.is_object()) {
    // Only an object whose single member is an unsigned "obj" counts as a token; anything else is
    // searched deeper. From {"a": [{"obj": 7}, null]} this takes 7.
    if (j.size() == 1 && j.contains("obj") && j["obj"].is_number_unsigned()) out.insert(j["obj"].get<uint32_t>());
    else
      for (const auto& [k, v] : j.items()) collect_slots(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) collect_slots(v, out);
  }
}

// Objects any component's fields refer to: a button one of them names may
// get its handler later, when that component's own object first wakes.
std::set<uint32_t> referenced_objects(Engine& engine) {
  std::set<uint32_t> out;
  SlotTokens tokens;
  for (Component* c : every_component(engine.world()))
    for (const auto& f : c->type().fields) {
      // Property fields are not read, so a reference that shows up only there does not count.
      if (f.property) continue;
      // A field whose getter throws is skipped alone; the component's other fields are still
      // searched.
      try {
        collect_slots(f.get(*c, tokens), out);
      } catch (const std::exception&) {
      }
    }
  return out;
}

}  // namespace

std::vector<std::string> scene_warnings(Engine& engine, const std::string& file) {
  std::vector<std::string> out;
  auto warn = [&](const std::string& what) { out.push_back(file + ": " + what); };

  // Labels as the scene data wrote them, before any component writes.
  std::map<const TextLabel*, std::string> written;
  // Keyed by the address of the text part, so a timer's startText can be looked up directly below.
  engine.world().for_each_object([&](SceneObject o) {
    if (const TextLabel* t = o.part<TextLabel>()) written[t] = t->text;
  });
  const double first_frame = engine.config().frame;
  for (Component* c : every_component(engine.world())) {
    const TextLabel* label = nullptr;
    double value = 0;
    if (auto* t = dynamic_cast<timer*>(c)) label = t->startText.get(), value = t->timeLeft;
    else if (auto* g = dynamic_cast<timergame*>(c)) label = g->startText.get(), value = g->timeLeft;
    // A timer with no label assigned, or one whose label was not met in the walk above, has
    // nothing to compare.
    if (!label || !written.count(label)) continue;
    // The first frame's time is taken off before formatting: timeLeft 60 with a frame of 0.02 is
    // compared as the text of 59.98.
    const std::string will = engine.services().culture().format_fixed0(value - first_frame);
    if (written[label] != will)
      warn("the label of " + c->type().name + " on " + id_of(engine, c->object()) + " reads \"" + written[label] +
           "\" but the component writes \"" + will + "\" on its first frame (timeLeft " +
           engine.services().culture().format_fixed0(value) + ")");
  }

  // Must stay after the label check, because components may overwrite the texts, and before the
  // checks below, which look at the scene as it stands once components have started.
  engine.run_frame();
  World& world = engine.world();

  // The course: the chain of each start zone, checkpoint by checkpoint.
  std::vector<SceneObject> starts;
  // Gathered over all start zones, so a checkpoint on any one chain counts as reached.
  std::set<uint32_t> reached;
  for (Component* c : every_component(world)) {
    auto* start = dynamic_cast<checpointstart*>(c);
    if (!start) continue;
    starts.push_back(c->object());
    SceneObject cur = start->checpointA;
    std::set<uint32_t> seen;
    bool finished = false;
    // The seen set ends a chain that loops. For A, B, A the walk stops with cur back at A and no
    // finish, and the warning names A.
    while (cur && !seen.count(cur.index())) {
      seen.insert(cur.index());
      reached.insert(cur.index());
      if (has_type(cur, "finishing") || has_type(cur, "finishingparking")) {
        finished = true;
        break;
      }
      auto* cp = cur.get_component<checpoint>();
      // Leaving cur set here lets the warning name the object where the chain stops; a checkpoint
      // with an empty b leaves cur empty, and no place is named.
      if (!cp) break;
      cur = cp->b;
    }
    if (!finished)
      warn("the checkpoints from the start zone " + id_of(engine, c->object()) + " never reach a finish" +
           (cur ? " (the chain stops at " + id_of(engine, cur) + ")" : ""));
  }
  for (Component* c : every_component(world))
    if (dynamic_cast<checpoint*>(c) && !reached.count(c->object().index()))
      warn("checkpoint " + id_of(engine, c->object()) + " is reached from no start zone");
  // Scenes without a start zone, such as menus, need no car. One spawner with its point set is
  // enough.
  if (!starts.empty()) {
    bool spawn = false;
    for (Component* c : every_component(world))
      if (auto* cc = dynamic_cast<createCar*>(c); cc && cc->point) spawn = true;
    if (!spawn) warn("a driving level (it has a start zone) with no car spawner that names its spawn point");
  }

  // Start, checkpoint and finish volumes must not overlap one another: the
  // car would be in two of them at once. Coins and zones may.
  struct Volume {
    SceneObject object;
    OrientedBox box;
  };
  std::vector<Volume> volumes;
  world.for_each_object([&](SceneObject o) {
    if (!(has_type(o, "checpointstart") || has_type(o, "checpoint") || has_type(o, "finishing") ||
          has_type(o, "finishingparking")))
      return;
    // An inactive object is compared only if a chain reaches it or it is a start zone, since a
    // checkpoint that waits inactive still gets its turn.
    if (!o.active_in_hierarchy() && !reached.count(o.index()) && !has_type(o, "checpointstart")) return;
    if (auto box = trigger_box(engine, o)) volumes.push_back({o, *box});
  });
  // Starting j after i compares each pair once and never a volume with itself.
  for (size_t i = 0; i < volumes.size(); ++i)
    for (size_t j = i + 1; j < volumes.size(); ++j)
      if (boxes_overlap(volumes[i].box, volumes[j].box))
        warn("the volumes of " + id_of(engine, volumes[i].object) + " and " + id_of(engine, volumes[j].object) +
             " overlap");

  // A button nothing is bound to and no component attaches to does nothing.
  const std::set<uint32_t> referenced = referenced_objects(engine);
  world.for_each_object([&](SceneObject o) {
    const Button* b = o.part<Button>();
    // Any one of these silences the warning: a binding from the data, a handler attached during
    // the first frame, or a component field that points at the button's object.
    if (!b || !b->bindings.empty() || !b->onClick.empty() || referenced.count(o.index())) return;
    // A component on the button's own object may listen without naming it.
    if (o.components().empty()) warn("button " + id_of(engine, o) + " has no onClick binding and no component listens to it");
  });
  return out;
}

}  // namespace zd
