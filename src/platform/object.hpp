#pragma once
// A safe handle to an object of the running scene. A handle to an object that
// was removed (or belonged to a scene that was replaced) reads as missing:
// queries answer defaults and changes do nothing, so stale handles never touch
// freed memory.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/parts.hpp"
#include "platform/ui.hpp"

namespace zd {

class World;
class Component;
class Services;

class SceneObject {
 public:
  SceneObject() = default;
  SceneObject(World* world, uint32_t index, uint32_t generation)
      : world_(world), index_(index), generation_(generation) {}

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

  // Parts; nullptr when the object has none or the handle is stale.
  Rect* rect() const;
  Button* button() const;
  TextLabel* text() const;
  InputField* input() const;
  Slider* slider() const;
  Sprite* sprite() const;
  Renderer* renderer() const;
  AudioSource* audio() const;
  Collider* collider() const;
  Body* body() const;
  CameraPart* camera() const;
  MoverPart* mover() const;
  AnimationPart* animation() const;
  VideoPart* video() const;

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

  World* world() const { return world_; }
  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  friend bool operator==(const SceneObject&, const SceneObject&) = default;

 private:
  World* world_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace zd
