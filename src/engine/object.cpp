// The handle side of the world: every query checks the handle first, so a
// stale handle answers defaults and changes nothing.
#include "engine/world.hpp"

namespace zd {

namespace {
// Accessors that return references need a fallback that outlives the call.
const std::string kEmpty;
const std::vector<Component*> kNoComponents;
}  // namespace

// Declares w and r for the rest of the function, or returns the fallback when the handle has no
// world or its world finds no record. An empty argument makes a plain return for void methods. It
// expands to several statements, so it cannot be the body of an unbraced if.
#define ZD_RECORD_OR(fallback)                     \
  World* const w = world();                        \
  ObjectRecord* r = w ? w->record(*this) : nullptr; \
  if (!r) return fallback

bool SceneObject::valid() const {
  World* const w = world();
  return w && w->record(*this) != nullptr;
}

const std::string& SceneObject::name() const {
  ZD_RECORD_OR(kEmpty);
  return r->name;
}
const std::string& SceneObject::tag() const {
  ZD_RECORD_OR(kEmpty);
  return r->tag;
}
int SceneObject::layer() const {
  ZD_RECORD_OR(0);
  return r->layer;
}
bool SceneObject::active_self() const {
  ZD_RECORD_OR(false);
  return r->active_self;
}
bool SceneObject::active_in_hierarchy() const {
  ZD_RECORD_OR(false);
  return r->active_in_hierarchy;
}
void SceneObject::set_active(bool active) const {
  if (World* const w = world()) w->set_active(*this, active);
}

// World-space values are computed by the World from the index; the local ones further down come
// straight from the record.
Vec3 SceneObject::position() const {
  ZD_RECORD_OR(Vec3{});
  return w->world_position(index_);
}
Quat SceneObject::rotation() const {
  ZD_RECORD_OR(Quat{});
  return w->world_rotation(index_);
}
void SceneObject::set_position(Vec3 p) const {
  ZD_RECORD_OR();
  w->set_world_position(index_, p);
}
void SceneObject::set_rotation(Quat q) const {
  ZD_RECORD_OR();
  w->set_world_rotation(index_, q);
}
Vec3 SceneObject::local_position() const {
  ZD_RECORD_OR(Vec3{});
  return r->position;
}
Quat SceneObject::local_rotation() const {
  ZD_RECORD_OR(Quat{});
  return r->rotation;
}
Vec3 SceneObject::local_scale() const {
  // The extra parentheses keep the commas inside the braces from splitting the macro's argument
  // into three.
  ZD_RECORD_OR((Vec3{1, 1, 1}));
  return r->scale;
}
void SceneObject::set_local_position(Vec3 p) const {
  ZD_RECORD_OR();
  r->position = p;
  // The write above goes directly into the record, so this call is what tells the World about it.
  // The other local setters follow the same order.
  w->note_change(index_);
}
void SceneObject::set_local_rotation(Quat q) const {
  ZD_RECORD_OR();
  r->rotation = q;
  w->note_change(index_);
}
void SceneObject::set_local_scale(Vec3 s) const {
  ZD_RECORD_OR();
  r->scale = s;
  w->note_change(index_);
}

SceneObject SceneObject::parent() const {
  ZD_RECORD_OR(SceneObject{});
  // UINT32_MAX marks an object without a parent; other values are indices, which the World turns
  // into handles.
  return r->parent == UINT32_MAX ? SceneObject{} : w->handle(r->parent);
}
// The handles are a copy, so a caller can change the hierarchy while looping over them.
std::vector<SceneObject> SceneObject::children() const {
  ZD_RECORD_OR({});
  std::vector<SceneObject> out;
  for (uint32_t c : r->children) out.push_back(w->handle(c));
  return out;
}

// The pointer is untyped: the caller has to know which type belongs to the id.
void* SceneObject::part(size_t id) const {
  ZD_RECORD_OR(nullptr);
  return r->parts.get(id);
}

// Refers to the record's own list, not a copy, so a change to the components during a loop over it
// can invalidate the loop.
const std::vector<Component*>& SceneObject::components() const {
  ZD_RECORD_OR(kNoComponents);
  return r->components;
}

void SceneObject::remove() const {
  if (World* const w = world()) w->mark_removal(*this);
}
void SceneObject::remove_after(double seconds) const {
  if (World* const w = world()) w->remove_after(*this, seconds);
}

#undef ZD_RECORD_OR

// --- the component side of timed calls --------------------------------------

namespace {
// Null when the component's object belongs to no world; the calls below then do nothing.
World* world_of(const Component& c) { return c.object().world(); }
}  // namespace

void Component::invoke_repeating(std::string_view op, double first, double period) {
  if (World* w = world_of(*this)) w->invoke(*this, op, first, period);
}
void Component::invoke(std::string_view op, double delay) {
  // The missing period is what sets a single call apart from a repeating one.
  if (World* w = world_of(*this)) w->invoke(*this, op, delay, std::nullopt);
}
void Component::cancel_invokes() {
  if (World* w = world_of(*this)) w->cancel_invokes(*this);
}
void Component::start_sequence(Sequence sequence) {
  // Ownership moves to the World; without one, the sequence is destroyed on return.
  if (World* w = world_of(*this)) w->start_sequence(*this, std::move(sequence));
}
void Component::stop_sequences() {
  if (World* w = world_of(*this)) w->stop_sequences(*this);
}

}  // namespace zd
