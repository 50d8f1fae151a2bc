#pragma once
// The objects and components of the running scene and the phases of a frame
// that act on them; timed calls and sequences are kept by its scheduler.
// Objects live in slots with generations, so a handle to a removed object
// reads as missing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object_table.hpp"
#include "engine/scheduler.hpp"
#include "platform/component.hpp"
#include "platform/object.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

// What the world tells its owner about, so the engine can record it.
struct WorldHooks {
  std::function<void(std::string_view)> warning;
  std::function<void(std::string_view)> error;
};

class World {
 public:
  explicit World(Services& services, WorldHooks hooks = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Services& services() const { return services_; }

  // --- objects -------------------------------------------------------------
  SceneObject create_object(std::string name, SceneObject parent = {}, bool staged = false);
  ObjectRecord* record(const SceneObject& o);
  const ObjectRecord* record(const SceneObject& o) const;
  // The record of the object living in a slot, if any: for followers that
  // keep tables by slot and look at every entry often.
  const ObjectRecord* record_at(uint32_t index) const {
    return objects_.live(index) ? &objects_.at(index) : nullptr;
  }
  SceneObject handle(uint32_t index) const;
  void set_active(const SceneObject& o, bool active);
  Component* add_component(const SceneObject& o, const TypeInfo& type);
  // Objects of the scene in scene order, staged ones excluded.
  // Objects that `f` adds are not visited: the walk covers the scene as it
  // was when it began.
  template <class F>
  void for_each_object(F&& f) const {
    const size_t n = order_.size();
    for (size_t k = 0; k < n && k < order_.size(); ++k) {
      const uint32_t i = order_[k];
      if (objects_.live(i) && !objects_.at(i).staged) f(handle(i));
    }
  }
  size_t object_count() const;
  // Objects with a collider or a mover, in scene order: all that physics
  // needs to look at. Parts are fixed when an object is built.
  template <class F>
  void for_each_physical(F&& f) const {
    const size_t n = physical_.size();
    for (size_t k = 0; k < n && k < physical_.size(); ++k) {
      const uint32_t i = physical_[k];
      if (objects_.live(i) && !objects_.at(i).staged) f(handle(i));
    }
  }

  // Makes staged objects part of the scene: they join the scene order and
  // the components of active ones are created, in file order.
  void commit_staged(const std::vector<SceneObject>& roots_in_order);
  // Drops staged objects without running any routine: nothing of them was
  // ever part of the scene.
  void discard_staged();
  // Drops one staged object and its children, as if never built.
  void discard_staged_subtree(const SceneObject& root);
  // Runs every destroy routine and empties the world. While it does, no
  // object may be added: the world is busy taking its objects apart.
  void clear();
  bool tearing_down() const { return tearing_down_; }
  // Logs that `what` was refused because the scene is being torn down,
  // naming the component whose destroy routine asked.
  void refuse_during_teardown(std::string_view what) const;

  // Lets followers of the world (the physics) skip objects that did not
  // change since they last looked, instead of recomputing every transform.
  uint64_t change_count() const { return objects_.change_count(); }
  // Stamps the object and everything below it with a new change count.
  void note_change(uint32_t index) { objects_.note_change(index); }
  // Grows whenever objects with colliders or movers join or leave the scene.
  uint64_t physical_version() const { return physical_version_; }

  Vec3 world_position(uint32_t index) const { return objects_.world_position(index); }
  // The product of the object's and its ancestors' scales.
  Vec3 world_scale(uint32_t index) const { return objects_.world_scale(index); }
  Quat world_rotation(uint32_t index) const { return objects_.world_rotation(index); }
  void set_world_position(uint32_t index, Vec3 p) { objects_.set_world_position(index, p); }
  void set_world_rotation(uint32_t index, Quat q) { objects_.set_world_rotation(index, q); }
  // Slots, hierarchy and transforms; the world adds the scene's lifecycle.
  ObjectTable& objects() { return objects_; }
  const ObjectTable& objects() const { return objects_; }

  // --- removal -------------------------------------------------------------
  void mark_removal(const SceneObject& o);
  void remove_after(const SceneObject& o, double seconds);
  // Removes the marked objects, running their destroy routines.
  void process_removals();

  // --- timed calls and sequences ------------------------------------------
  void invoke(Component& c, std::string_view op, double first, std::optional<double> period);
  void cancel_invokes(Component& c);
  void start_sequence(Component& c, Sequence s);
  void stop_sequences(const Component& c);

  // --- frame phases ----------------------------------------------------------
  void start_pending();
  void run_physics_step();
  void run_frame_routines();
  // The game clock of the running frame; timed calls and sequences count
  // from it.
  void set_clock(double now, uint64_t frame) { scheduler_.set_clock(now, frame); }
  // Due timed calls, then sequences; nothing runs while the time scale is 0.
  void run_timers(bool clock_running);

  // Delivers trigger and collision events to both objects' components.
  enum class TriggerPhase { Enter, Stay, Exit };
  void deliver_trigger(const SceneObject& volume, const SceneObject& other, TriggerPhase phase);
  void deliver_collision(const SceneObject& a, const SceneObject& b);

  const std::vector<Component*>& live_components() const { return components_; }
  std::vector<Component*> components_in_scene_order() const;

 private:
  void free_slot(uint32_t index);
  void refresh_activity(uint32_t index, bool parent_active);
  void create_components_of(uint32_t index);
  void create_component(Component& c);
  void destroy_components_of(uint32_t index);
  void stop_sequences_in_subtree(uint32_t index);
  void deliver(const SceneObject& to, const SceneObject& other,
               void (Component::*fn)(SceneObject));
  // Called before the components are freed: afterwards only their addresses remain.
  void drop_from_lists(std::vector<Component*> gone);
  void join_lists(Component* c);

  Services& services_;
  WorldHooks hooks_;
  std::shared_ptr<WorldAnchor> anchor_;
  ObjectTable objects_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> physical_;
  std::vector<Component*> components_;  // creation order
  // The components whose types have per-frame or physics-step routines.
  std::vector<Component*> frame_list_;
  std::vector<Component*> physics_list_;
  std::vector<Component*> pending_start_;
  Scheduler scheduler_;
  uint64_t physical_version_ = 0;
  bool removals_pending_ = false;
  bool tearing_down_ = false;
  // The component whose destroy routine is running, for messages.
  const Component* destroying_ = nullptr;
};

}  // namespace zd
