#pragma once
// Value types that components hold as configuration and that scene data fills.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zd {

// A reference to a part (button, label, slider, ...) on a scene object. It
// follows the object: once the object is gone, get() answers nullptr.
template <class P>
class PartRef {
 public:
  PartRef() = default;
  explicit PartRef(SceneObject o) : object_(o) {}
  P* get() const { return object_ ? object_.template part<P>() : nullptr; }
  P* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject object() const { return object_; }
  friend bool operator==(const PartRef&, const PartRef&) = default;

 private:
  SceneObject object_;
};

// A reference to a component of type T on a scene object.
template <class T>
class CompRef {
 public:
  CompRef() = default;
  explicit CompRef(SceneObject o) : object_(o) {}
  T* get() const { return object_ ? object_.get_component<T>() : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject object() const { return object_; }
  friend bool operator==(const CompRef&, const CompRef&) = default;

 private:
  SceneObject object_;
};

struct TemplateData;
// An object to copy: a prefab or a scene object's description.
class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<const TemplateData> d) : data_(std::move(d)) {}
  bool valid() const { return data_ != nullptr; }
  const TemplateData* data() const { return data_.get(); }
  friend bool operator==(const Template&, const Template&) = default;

 private:
  std::shared_ptr<const TemplateData> data_;
};

// A keyboard key by its name ("Home", "R", "Space").
struct Key {
  std::string name;
  friend bool operator==(const Key&, const Key&) = default;
};

struct LayerMask {
  uint32_t bits = 0xFFFFFFFFu;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

// Colour keys over [0, 1]; between two keys the colour blends linearly,
// outside them it holds the nearest key's colour.
struct Gradient {
  struct ColorKey {
    float t = 0;
    Color color;
    friend bool operator==(const ColorKey&, const ColorKey&) = default;
  };
  std::vector<ColorKey> keys;
  Color evaluate(float t) const {
    if (keys.empty()) return {1, 1, 1, 1};
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].t) {
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        const float span = b.t - a.t;
        return span <= 0 ? b.color : lerp(a.color, b.color, (t - a.t) / span);
      }
    }
    return keys.back().color;
  }
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace zd
