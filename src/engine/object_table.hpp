#pragma once
// The objects of a world: slots with generations, the hierarchy, local
// transforms and the world transforms derived from them. World transforms
// are cached per object and recomputed only after a change above or at the
// object; the physics and the renderer ask for them far more often than
// objects move.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/part.hpp"

namespace zd {

inline constexpr uint32_t kNoObject = UINT32_MAX;

struct ObjectRecord {
  uint32_t generation = 1;
  bool alive = false;
  // Built by a scene load that has not committed yet: invisible to searches.
  bool staged = false;
  bool pending_removal = false;
  std::string id;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active_self = true;
  bool active_in_hierarchy = true;
  // Kept by the table: change them through it, so children follow.
  uint32_t parent = kNoObject;
  std::vector<uint32_t> children;
  // The local transform. Written directly only while the object is fresh
  // (nothing has asked for its world transform yet); later through the
  // table, which marks the cached world transforms below it stale.
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  // The table's change count when this object, or one above it, last moved,
  // scaled, switched on or off or was marked for removal.
  uint64_t changed = 0;

  PartSlots parts;

  std::vector<std::unique_ptr<Component>> owned;
  std::vector<Component*> components;
};

class ObjectTable {
 public:
  ObjectTable() = default;
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  // --- slots -----------------------------------------------------------------
  // A fresh live record, in a freed slot when there is one (its generation
  // moved on when it was freed) or in a new one.
  uint32_t take();
  // Empties the slot and moves its generation on, so handles to the object
  // that lived there read as missing. The caller has unlinked it.
  void release(uint32_t index);
  // Frees every slot at once.
  void clear();
  size_t size() const { return slots_.size(); }
  bool live(uint32_t index) const { return index < slots_.size() && slots_[index]->alive; }
  ObjectRecord& at(uint32_t index) { return *slots_[index]; }
  const ObjectRecord& at(uint32_t index) const { return *slots_[index]; }
  // The record a handle's index and generation name, if it still lives.
  ObjectRecord* find(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    ObjectRecord* r = slots_[index].get();
    return r->alive && r->generation == generation ? r : nullptr;
  }

  // --- hierarchy -------------------------------------------------------------
  // Puts `child` last under `parent` (kNoObject: at the top), keeping its
  // local transform, so its world transform follows the new parent.
  void set_parent(uint32_t child, uint32_t parent);
  // The same, keeping where the object is in the world instead.
  void set_parent_keep_world(uint32_t child, uint32_t parent);
  // Hangs a fresh object under `parent`: nothing has seen it yet, so there
  // is no change to stamp.
  void link(uint32_t child, uint32_t parent) {
    slots_[child]->parent = parent;
    slots_[parent]->children.push_back(child);
  }
  // Takes the object out of its parent's children.
  void detach(uint32_t child);
  // The object and everything below it, parents before children.
  void collect_subtree(uint32_t index, std::vector<uint32_t>& out) const;

  // --- transforms --------------------------------------------------------------
  Vec3 world_position(uint32_t index) const { return pose(index).position; }
  Quat world_rotation(uint32_t index) const { return pose(index).rotation; }
  // The product of the object's and its ancestors' scales.
  Vec3 world_scale(uint32_t index) const { return pose(index).scale; }
  void set_local_position(uint32_t index, Vec3 p);
  void set_local_rotation(uint32_t index, Quat q);
  void set_local_scale(uint32_t index, Vec3 s);
  void set_world_position(uint32_t index, Vec3 p);
  void set_world_rotation(uint32_t index, Quat q);

  // --- changes -------------------------------------------------------------------
  uint64_t change_count() const { return change_count_; }
  // Stamps the object and everything below it with a new change count and
  // marks their world transforms stale.
  void note_change(uint32_t index);

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    // Once an object is stale so is everything below it: a pose is only
    // recomputed after its parent's, so a fresh pose never hangs under a
    // stale one.
    bool stale = true;
  };
  const Pose& pose(uint32_t index) const;
  void mark_subtree(uint32_t index, uint64_t stamp);

  std::vector<std::unique_ptr<ObjectRecord>> slots_;
  mutable std::vector<Pose> poses_;
  std::vector<uint32_t> free_;
  uint64_t change_count_ = 0;
};

}  // namespace zd
