/*
 * Keeps the running scene: objects sit in generation-checked slots, while order_, physical_ and
 * the component lists hold slot indexes and raw pointers into them. A component gets on_create
 * once its object is active and in the scene, on_start from start_pending(), then the step and
 * frame routines, and on_destroy from process_removals() or clear(). Staged objects stay outside
 * all of this until commit_staged() lets them in. Removal is marked first and carried out later,
 * and a component must leave the lists and the scheduler before its slot is released.
 */
#include "engine/world.hpp"

#include <algorithm>
#include <utility>

#include "platform/type_info.hpp"

namespace zd {

namespace {
constexpr uint32_t kNone = kNoObject;
// A named string, so that the label in refuse_during_teardown() can bind by reference in each of
// its cases without a copy.
const std::string kEmptyName;
}  // namespace

World::World(Services& services, WorldHooks hooks)
    : services_(services), hooks_(std::move(hooks)), anchor_(std::make_shared<WorldAnchor>(WorldAnchor{this})) {}

// Calls no on_destroy itself; clear() is what runs the destroy routines.
World::~World() {
  // Handles go missing first: what the destructors below run must not reach
  // records that are half gone.
  anchor_->world = nullptr;
  // Coroutine frames first: they may hold handles into the objects.
  scheduler_.clear();
  objects_.clear();
}

SceneObject World::handle(uint32_t index) const {
  if (!objects_.live(index)) return {};
  return SceneObject(anchor_, index, objects_.at(index).generation);
}

// Null for a handle of another world or of an earlier generation of the slot, so callers test the
// result instead of checking the handle first.
ObjectRecord* World::record(const SceneObject& o) {
  if (o.world() != this) return nullptr;
  return objects_.find(o.index(), o.generation());
}

const ObjectRecord* World::record(const SceneObject& o) const {
  return const_cast<World*>(this)->record(o);
}

size_t World::object_count() const {
  size_t n = 0;
  for (uint32_t i : order_)
    if (objects_.live(i) && !objects_.at(i).staged) ++n;
  return n;
}

void World::refuse_during_teardown(std::string_view what) const {
  if (!hooks_.error) return;
  std::string who = "a destroy routine";
  if (destroying_) {
    const ObjectRecord* r = record(destroying_->object());
    const std::string& label = r ? (r->id.empty() ? r->name : r->id) : kEmptyName;
    who = (destroying_->type_ ? destroying_->type_->name : std::string("?")) + " on \"" + label + "\"";
  }
  hooks_.error(who + " cannot " + std::string(what) + " while the scene is torn down");
}

// A parent handle that no longer resolves is ignored and the object becomes a root. A staged
// object stays out of order_, which hides it from scene walks until commit_staged() appends it.
SceneObject World::create_object(std::string name, SceneObject parent, bool staged) {
  if (tearing_down_) {
    refuse_during_teardown("create object \"" + name + "\"");
    return {};
  }
  const ObjectRecord* p = record(parent);
  const uint32_t index = objects_.take();
  ObjectRecord& slot = objects_.at(index);
  slot.staged = staged;
  slot.name = std::move(name);
  if (p) {
    objects_.link(index, parent.index());
    slot.active_in_hierarchy = p->active_in_hierarchy;
  }
  if (!staged) order_.push_back(index);
  return handle(index);
}

void World::free_slot(uint32_t index) { objects_.release(index); }

// The record owns the component through `owned`; `components` and the world's lists hold only the
// raw pointer. On a staged object, joining the lists and on_create both wait for commit_staged();
// otherwise on_create may run before this returns.
Component* World::add_component(const SceneObject& o, const TypeInfo& type) {
  ObjectRecord* r = record(o);
  if (!r) return nullptr;
  auto c = type.create();
  c->object_ = o;
  c->services_ = &services_;
  c->type_ = &type;
  c->active_ = r->active_in_hierarchy;
  Component* raw = c.get();
  r->owned.push_back(std::move(c));
  r->components.push_back(raw);
  if (!r->staged) {
    join_lists(raw);
    if (r->active_in_hierarchy) create_component(*raw);
  }
  return raw;
}

// Runs on_create at most once: the flag is set before the call, so a routine that leads back here
// finds the work done. A disabled component is left uncreated and can be taken up by a later call.
// Queuing comes first, so on_start is already due when on_create runs.
void World::create_component(Component& c) {
  if (c.created_ || !c.enabled) return;
  c.created_ = true;
  if (!c.start_queued_) {
    c.start_queued_ = true;
    pending_start_.push_back(&c);
  }
  c.on_create();
}

void World::create_components_of(uint32_t index) {
  ObjectRecord& r = objects_.at(index);
  // A creation routine may add components to its own object.
  for (size_t i = 0; i < r.components.size(); ++i) {
    Component* c = r.components[i];
    // Tested anew for each component, as an earlier creation routine may have switched the object
    // off.
    if (r.alive && r.active_in_hierarchy) create_component(*c);
  }
}

// An object is active only if it and all its ancestors are, so the result is passed down the tree.
// Components of objects that drop from active to inactive lose their sequences; timed calls are
// not cancelled here.
void World::refresh_activity(uint32_t index, bool parent_active) {
  ObjectRecord& r = objects_.at(index);
  const bool was = r.active_in_hierarchy;
  r.active_in_hierarchy = parent_active && r.active_self;
  for (Component* c : r.components) c->active_ = r.active_in_hierarchy;
  if (was && !r.active_in_hierarchy) {
    for (Component* c : r.components) stop_sequences(*c);
  }
  const auto children = r.children;
  for (uint32_t child : children) refresh_activity(child, r.active_in_hierarchy);
}

void World::set_active(const SceneObject& o, bool active) {
  ObjectRecord* r = record(o);
  if (!r || r->active_self == active) return;
  r->active_self = active;
  const bool parent_active = r->parent == kNone || objects_.at(r->parent).active_in_hierarchy;
  const bool before = r->active_in_hierarchy;
  refresh_activity(o.index(), parent_active);
  note_change(o.index());
  // Only a real change from inactive to active creates components. Switching on a child under an
  // inactive parent sets active_self but leaves active_in_hierarchy false, so nothing runs until
  // the parent is switched on.
  if (!before && r->active_in_hierarchy && !r->staged) {
    // Creation routines of objects that become active run at once, parents
    // before children.
    std::vector<uint32_t> subtree;
    objects_.collect_subtree(o.index(), subtree);
    for (uint32_t i : subtree)
      if (objects_.live(i) && objects_.at(i).active_in_hierarchy) create_components_of(i);
  }
}

// Works in three passes: every object joins the scene and its lists, then transforms are stamped
// as changed, and only then do creation routines run. The first on_create can thus already find
// the whole new scene, not just the objects before its own.
void World::commit_staged(const std::vector<SceneObject>& roots_in_order) {
  // Most scenes are wide and shallow: one allocation instead of a dozen
  // regrowths while the old scene's memory is still being handed back.
  std::vector<uint32_t> subtree;
  subtree.reserve(roots_in_order.size());
  for (const SceneObject& root : roots_in_order)
    if (record(root)) objects_.collect_subtree(root.index(), subtree);
  for (uint32_t i : subtree) {
    ObjectRecord& r = objects_.at(i);
    r.staged = false;
    order_.push_back(i);
    if (r.parts.has<Collider>() || r.parts.has<MoverPart>()) physical_.push_back(i);
    for (Component* c : r.components) {
      // The loader may have set the object's activity after adding them.
      c->active_ = r.active_in_hierarchy;
      join_lists(c);
    }
  }
  ++physical_version_;
  // The loader wrote these transforms in place: nothing cached may survive.
  for (const SceneObject& root : roots_in_order)
    if (record(root)) objects_.note_change(root.index());
  for (uint32_t i : subtree)
    if (objects_.live(i) && objects_.at(i).active_in_hierarchy) create_components_of(i);
}

void World::discard_staged() {
  for (uint32_t i = 0; i < objects_.size(); ++i)
    if (objects_.live(i) && objects_.at(i).staged) free_slot(i);
}

void World::discard_staged_subtree(const SceneObject& root) {
  ObjectRecord* r = record(root);
  if (!r || !r->staged) return;
  std::vector<uint32_t> subtree;
  objects_.collect_subtree(root.index(), subtree);
  // Only the root needs detaching, as everything below it is released along with it.
  objects_.detach(root.index());
  for (uint32_t i : subtree) free_slot(i);
}

// Staged objects are passed over both when destroying and when releasing, so a scene built in
// advance survives the clearing of the old one and can be committed afterwards.
void World::clear() {
  // Destroy routines run in scene order, while every object still exists.
  // They walk a copy of the order: a routine may still reach code that
  // would add to it.
  tearing_down_ = true;
  const std::vector<uint32_t> order = order_;
  for (uint32_t i : order)
    if (objects_.live(i) && !objects_.at(i).staged) destroy_components_of(i);
  // Emptied after the destroy routines, which may have added timed calls or sequences, and before
  // the components those refer to are released.
  scheduler_.clear();
  pending_start_.clear();
  components_.clear();
  frame_list_.clear();
  physics_list_.clear();
  for (uint32_t i : order_)
    if (objects_.live(i) && !objects_.at(i).staged) free_slot(i);
  order_.clear();
  physical_.clear();
  ++physical_version_;
  removals_pending_ = false;
  tearing_down_ = false;
}

// --- removal ---------------------------------------------------------------

void World::mark_removal(const SceneObject& o) {
  if (ObjectRecord* r = record(o)) {
    r->pending_removal = true;
    removals_pending_ = true;
    note_change(o.index());
  }
}

void World::remove_after(const SceneObject& o, double seconds) {
  if (!record(o)) return;
  // The call belongs to no component, so it outlives whoever asked for it. The handle is resolved
  // again when it fires: if the slot has since been reused, the generation differs and the new
  // object is left alone.
  scheduler_.call_after(nullptr, {}, seconds, std::nullopt, [this, o] { mark_removal(o); });
}

void World::destroy_components_of(uint32_t index) {
  ObjectRecord& r = objects_.at(index);
  for (size_t i = 0; i < r.components.size(); ++i) {
    Component* c = r.components[i];
    stop_sequences(*c);
    // A component that never had on_create gets no on_destroy either.
    if (!c->created_) continue;
    // The previous value is put back afterwards, so if one destroy routine sets off another,
    // messages name the inner component first and then the outer one again.
    const Component* outer = std::exchange(destroying_, c);
    c->on_destroy();
    destroying_ = outer;
  }
}

void World::process_removals() {
  // Destroy routines may mark further objects, which sets the flag again and brings another pass.
  // If they marked only objects already doomed, that pass finds nothing and ends the loop.
  while (removals_pending_) {
    removals_pending_ = false;
    std::vector<uint32_t> doomed;
    for (uint32_t i : order_)
      if (objects_.live(i) && objects_.at(i).pending_removal) {
        // A child of a doomed parent goes with it.
        const bool parent_doomed =
            std::find(doomed.begin(), doomed.end(), objects_.at(i).parent) != doomed.end();
        if (!parent_doomed) objects_.collect_subtree(i, doomed);
      }
    // A marked child that stands before its marked parent in order_ is collected twice: child 7,
    // then parent 3, gives 7, 3, 7, which becomes 3, 7. Without this its components would be
    // destroyed twice. Sorting also means that destroy routines run by slot number here, not in
    // scene order.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    if (doomed.empty()) break;
    for (uint32_t i : doomed) destroy_components_of(i);
    // Destroy routines may have started sequences; those of doomed
    // components end here too.
    for (uint32_t i : doomed)
      for (Component* c : objects_.at(i).components) stop_sequences(*c);
    // Has to come before the slots are released, while the components that the stopped sequences
    // belong to still exist.
    scheduler_.drop_stopped();
    for (uint32_t i : doomed) {
      objects_.detach(i);
      for (Component* c : objects_.at(i).components) std::erase(pending_start_, c);
    }
    std::vector<Component*> gone;
    for (uint32_t i : doomed) gone.insert(gone.end(), objects_.at(i).components.begin(), objects_.at(i).components.end());
    // The lists hold raw pointers, so they are purged before free_slot() ends the components'
    // lives.
    drop_from_lists(gone);
    for (uint32_t i : doomed) free_slot(i);
    std::erase_if(order_, [&](uint32_t i) { return !objects_.live(i); });
    const size_t physical_before = physical_.size();
    std::erase_if(physical_, [&](uint32_t i) { return !objects_.live(i); });
    if (physical_.size() != physical_before) ++physical_version_;
  }
}

// Types without a frame or physics hook stay out of those lists, so the phases never visit them.
void World::join_lists(Component* c) {
  components_.push_back(c);
  if (c->type_->frame_hook) frame_list_.push_back(c);
  if (c->type_->physics_hook) physics_list_.push_back(c);
}

// Sorted once, the pointers can be looked up by binary search, which takes each list in a single
// pass however many components go.
void World::drop_from_lists(std::vector<Component*> gone) {
  std::sort(gone.begin(), gone.end());
  const auto doomed = [&](Component* c) { return std::binary_search(gone.begin(), gone.end(), c); };
  std::erase_if(components_, doomed);
  std::erase_if(frame_list_, doomed);
  std::erase_if(physics_list_, doomed);
}

// --- timed calls and sequences -----------------------------------------------

void World::invoke(Component& c, std::string_view op, double first, std::optional<double> period) {
  const OpInfo* info = c.type_ ? c.type_->op(op) : nullptr;
  // Only operations without parameters can be timed, since the call is bound to an empty argument
  // list.
  if (!info || info->arity != 0) {
    if (hooks_.warning)
      hooks_.warning("timed call of unknown operation " + std::string(op) + " on " +
                     (c.type_ ? c.type_->name : std::string("?")));
    return;
  }
  NoReferences none;
  // The component's liveness token keeps the call from reaching it once gone.
  scheduler_.call_after(&c, c.alive(), first, period,
                        [call = info->bind(Json::array(), none), &c] { call(c); });
}

void World::cancel_invokes(Component& c) { scheduler_.cancel_calls(&c); }

void World::start_sequence(Component& c, Sequence s) { scheduler_.start_sequence(&c, c.alive(), std::move(s)); }

void World::stop_sequences(const Component& c) { scheduler_.stop_sequences(&c); }

void World::run_timers(bool clock_running) { scheduler_.run(clock_running); }

// --- frame phases --------------------------------------------------------------

void World::start_pending() {
  std::vector<Component*> queue;
  // Swapped out, so components created by an on_start routine land in the fresh queue and start at
  // the next call rather than in this loop.
  queue.swap(pending_start_);
  for (Component* c : queue) {
    if (c->started_) continue;
    if (!c->is_active_and_enabled()) {
      pending_start_.push_back(c);  // starts once it is active again
      continue;
    }
    c->started_ = true;
    c->on_start();
  }
}

void World::run_physics_step() {
  // The count is fixed up front: components added during the step take part from the next one.
  const size_t n = physics_list_.size();
  for (size_t i = 0; i < n;) {
    Component* c = physics_list_[i];
    if (c->type_->run_physics_steps) {
      // A type with its own batch routine handles a stretch of the list from i and returns the
      // index to go on from, which must lie beyond i or the loop would not end. The started and
      // enabled tests below are not made for it here.
      i = c->type_->run_physics_steps(physics_list_, i, n, c->type_);
    } else {
      if (c->started_ && c->is_active_and_enabled()) c->on_physics_step();
      ++i;
    }
  }
}

// Follows the same scheme as run_physics_step(), over frame_list_: components added meanwhile wait
// for the next frame, and batch routines do their own skipping.
void World::run_frame_routines() {
  const size_t n = frame_list_.size();
  for (size_t i = 0; i < n;) {
    Component* c = frame_list_[i];
    if (c->type_->run_frames) {
      i = c->type_->run_frames(frame_list_, i, n, c->type_);
    } else {
      if (c->started_ && c->is_active_and_enabled()) c->on_frame();
      ++i;
    }
  }
}

// Built afresh from order_, unlike components_, which is in creation order. Objects marked for
// removal are already left out, though their destroy routines have yet to run.
std::vector<Component*> World::components_in_scene_order() const {
  std::vector<Component*> out;
  for (uint32_t i : order_) {
    const ObjectRecord& r = objects_.at(i);
    if (r.alive && !r.staged && !r.pending_removal && r.active_in_hierarchy)
      for (Component* c : r.components)
        if (c->enabled) out.push_back(c);
  }
  return out;
}

void World::deliver(const SceneObject& to, const SceneObject& other,
                    void (Component::*fn)(SceneObject)) {
  const ObjectRecord* r = record(to);
  if (!r) return;
  // Components a handler adds hear the next event, not this one; the list
  // may move as they are added, so it is indexed afresh each time.
  const size_t count = r->components.size();
  for (size_t i = 0; i < count; ++i) {
    r = record(to);
    if (!r) return;
    Component* c = r->components[i];
    // Being created is enough, so an event can reach a component before its on_start has run.
    if (c->created_ && c->is_active_and_enabled()) (c->*fn)(other);
  }
}

// The volume's components hear of it first. Each side's handle is resolved when its turn comes, so
// an object that is gone by then is skipped.
void World::deliver_trigger(const SceneObject& volume, const SceneObject& other, TriggerPhase phase) {
  auto fn = phase == TriggerPhase::Enter  ? &Component::on_trigger_enter
            : phase == TriggerPhase::Stay ? &Component::on_trigger_stay
                                          : &Component::on_trigger_exit;
  deliver(volume, other, fn);
  deliver(other, volume, fn);
}

void World::deliver_collision(const SceneObject& a, const SceneObject& b) {
  deliver(a, b, &Component::on_collision_begin);
  deliver(b, a, &Component::on_collision_begin);
}

}  // namespace zd
