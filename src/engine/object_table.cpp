/*
 * Hands out object slots, keeps parent and child links in step, and derives world transforms on
 * demand. slots_ and poses_ grow together, so one index serves both. The transform setters and
 * set_parent end in note_change, which marks the whole subtree stale; pose then recomputes an
 * object from its parent's pose when it is next asked for. World-space setters convert to local
 * values first, because only the local transform is stored for good.
 */
#include "engine/object_table.hpp"

#include <algorithm>

namespace zd {

uint32_t ObjectTable::take() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // Records sit behind unique_ptr, so growing slots_ leaves references to them valid.
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<ObjectRecord>());
    poses_.emplace_back();
  }
  ObjectRecord& r = *slots_[index];
  // The reset below would put the generation back to 1, and old handles could match again.
  const uint32_t generation = r.generation;
  r = ObjectRecord{};
  r.generation = generation;
  r.alive = true;
  poses_[index] = Pose{};
  return index;
}

void ObjectTable::release(uint32_t index) {
  ObjectRecord& r = *slots_[index];
  const uint32_t next_generation = r.generation + 1;
  r = ObjectRecord{};
  // A count that wraps to 0 goes on from 1, the value a new record starts with.
  r.generation = next_generation == 0 ? 1 : next_generation;
  poses_[index] = Pose{};
  free_.push_back(index);
}

void ObjectTable::clear() {
  // Free slots are skipped, so no index enters free_ twice.
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]->alive) release(i);
}

void ObjectTable::detach(uint32_t child) {
  ObjectRecord& r = *slots_[child];
  if (r.parent != kNoObject && live(r.parent)) std::erase(slots_[r.parent]->children, child);
  r.parent = kNoObject;
}

void ObjectTable::set_parent(uint32_t child, uint32_t parent) {
  // Detaching first keeps the child in a single children list; the same parent again moves it to
  // the end.
  detach(child);
  if (parent != kNoObject) {
    slots_[child]->parent = parent;
    slots_[parent]->children.push_back(child);
  }
  note_change(child);
}

void ObjectTable::set_parent_keep_world(uint32_t child, uint32_t parent) {
  // Read before the move, which makes these poses stale. A world scale of 6 under a new parent of
  // scale 2 becomes a local scale of 3; a parent axis of 0 gives 0.
  const Vec3 p = world_position(child);
  const Quat q = world_rotation(child);
  const Vec3 s = world_scale(child);
  set_parent(child, parent);
  const Vec3 above = parent == kNoObject ? Vec3{1, 1, 1} : world_scale(parent);
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  slots_[child]->scale = {div(s.x, above.x), div(s.y, above.y), div(s.z, above.z)};
  set_world_rotation(child, q);
  set_world_position(child, p);
}

void ObjectTable::collect_subtree(uint32_t index, std::vector<uint32_t>& out) const {
  out.push_back(index);
  for (uint32_t child : slots_[index]->children) collect_subtree(child, out);
}

const ObjectTable::Pose& ObjectTable::pose(uint32_t index) const {
  Pose& p = poses_[index];
  if (!p.stale) return p;
  const ObjectRecord& r = *slots_[index];
  if (r.parent == kNoObject) {
    p.position = r.position;
    p.rotation = r.rotation;
    p.scale = r.scale;
  } else {
    // With the parent at x = 10, scale 2 and no rotation, a local x of 1 ends at 12.
    const Pose& up = pose(r.parent);
    // Every ancestor's scale stretches the offset, not just the parent's.
    const Vec3 scaled{r.position.x * up.scale.x, r.position.y * up.scale.y, r.position.z * up.scale.z};
    p.position = up.position + up.rotation * scaled;
    p.rotation = (up.rotation * r.rotation).normalized();
    p.scale = {up.scale.x * r.scale.x, up.scale.y * r.scale.y, up.scale.z * r.scale.z};
  }
  p.stale = false;
  return p;
}

void ObjectTable::set_local_position(uint32_t index, Vec3 p) {
  slots_[index]->position = p;
  note_change(index);
}

void ObjectTable::set_local_rotation(uint32_t index, Quat q) {
  slots_[index]->rotation = q;
  note_change(index);
}

void ObjectTable::set_local_scale(uint32_t index, Vec3 s) {
  slots_[index]->scale = s;
  note_change(index);
}

void ObjectTable::set_world_position(uint32_t index, Vec3 p) {
  ObjectRecord& r = *slots_[index];
  if (r.parent == kNoObject) {
    r.position = p;
  } else {
    // Undoes pose in reverse: parent position, then rotation, then scale.
    const Pose& up = pose(r.parent);
    const Vec3 local = up.rotation.inverse() * (p - up.position);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    r.position = {div(local.x, up.scale.x), div(local.y, up.scale.y), div(local.z, up.scale.z)};
  }
  note_change(index);
}

void ObjectTable::set_world_rotation(uint32_t index, Quat q) {
  ObjectRecord& r = *slots_[index];
  r.rotation = r.parent == kNoObject ? q : (pose(r.parent).rotation.inverse() * q).normalized();
  note_change(index);
}

void ObjectTable::note_change(uint32_t index) { mark_subtree(index, ++change_count_); }

void ObjectTable::mark_subtree(uint32_t index, uint64_t stamp) {
  ObjectRecord& r = *slots_[index];
  // Descends even where poses are already stale, since each object below still needs the new
  // stamp.
  r.changed = stamp;
  poses_[index].stale = true;
  for (uint32_t child : r.children) mark_subtree(child, stamp);
}

}  // namespace zd
