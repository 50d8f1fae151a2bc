#pragma once
// A safe handle to an object of the running scene. A handle to an object that
// was removed (or belonged to a scene that was replaced) reads as missing:
// queries answer defaults and changes do nothing, so stale handles never touch
// freed memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/part.hpp"
#include "platform/parts.hpp"
#include "platform/ui.hpp"

namespace zd {

class World;
class Component;
class Services;

// What a handle knows of its world. The world empties it when it goes, so a
// handle that outlives its world (a restart, an engine that was destroyed)
// reads as missing instead of reaching freed memory, and a world made later
// at the same address is never mistaken for the old one.
struct WorldAnchor {
  World* world = nullptr;
};

class SceneObject {
 public:
  SceneObject() = default;
  SceneObject(std::shared_ptr<const WorldAnchor> anchor, uint32_t index, uint32_t generation)
      : anchor_(std::move(anchor)), index_(index), generation_(generation) {}

  bool valid() const;
  explicit operator bool() const { return valid(); }

  const std::string& name() const;
  const std::string& tag() const;
  int layer() const;
  bool compare_tag(std::string_view tag) const { return valid() && this->tag() == tag; }

  bool active_self() const;
  bool active_in_hierarchy() const;
  void set_active(bool active) const;

  Vec3 position() const;
  Quat rotation() const;
  void set_position(Vec3 p) const;
  void set_rotation(Quat q) const;
  Vec3 local_position() const;
  Quat local_rotation() const;
  Vec3 local_scale() const;
  void set_local_position(Vec3 p) const;
  void set_local_rotation(Quat q) const;
  void set_local_scale(Vec3 s) const;
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  SceneObject parent() const;
  std::vector<SceneObject> children() const;

  // The object's part of type P (Rect, Collider, ...); nullptr when the
  // object has none or the handle is stale.
  template <class P>
  P* part() const {
    return static_cast<P*>(part(part_id<P>()));
  }
  void* part(size_t id) const;

  const std::vector<Component*>& components() const;
  template <class T>
  T* get_component() const {
    for (Component* c : components())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  // Marks the object for removal at the end of the current frame; the rest
  // of the running handler still sees it.
  void remove() const;
  // Removes the object after `seconds` of game time.
  void remove_after(double seconds) const;

  World* world() const { return anchor_ ? anchor_->world : nullptr; }
  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  friend bool operator==(const SceneObject&, const SceneObject&) = default;

 private:
  std::shared_ptr<const WorldAnchor> anchor_;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace zd
