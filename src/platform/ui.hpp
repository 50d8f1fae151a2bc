#pragma once
// User-interface controls that live on scene objects.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/event.hpp"
#include "platform/math.hpp"

namespace zd {

struct Rect {
  static constexpr const char* part_name = "rect";
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  // Drawn in the scene at its object's transform, size in world units,
  // rather than on the screen.
  bool world = false;
};

class Button {
 public:
  static constexpr const char* part_name = "button";
  bool interactable = true;
  Color color{1, 1, 1, 1};
  // Handlers attached by code; they run after the scene's own bindings.
  Event<> onClick;
  // The scene's own click bindings, fixed by the scene data.
  std::vector<std::function<void()>> bindings;

  // Runs every handler; whether a player may click at all is the caller's test.
  void invoke_click() const {
    const auto own = bindings;
    for (const auto& b : own) b();
    onClick.invoke();
  }
};

struct TextLabel {
  static constexpr const char* part_name = "text";
  std::string text;
};

struct InputField {
  static constexpr const char* part_name = "input";
  std::string text;
};

// Keeps its value within [min, max] at every change of any of the three.
class Slider {
 public:
  static constexpr const char* part_name = "slider";
  Slider() = default;
  Slider(float min, float max, float value) : min_(min), max_(max) { set_value(value); }
  float value() const { return value_; }
  float min() const { return min_; }
  float max() const { return max_; }
  void set_value(float v) { value_ = clamp(v); }
  void set_min(float v) { min_ = v; value_ = clamp(value_); }
  void set_max(float v) { max_ = v; value_ = clamp(value_); }
  // (value - min) / (max - min); 0 when the range is empty.
  float normalized() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }
  Color fill{1, 1, 1, 1};

 private:
  float clamp(float v) const { return min_ <= max_ ? std::clamp(v, min_, max_) : min_; }
  float min_ = 0, max_ = 1, value_ = 0;
};

struct Sprite {
  static constexpr const char* part_name = "sprite";
  Color color{1, 1, 1, 1};
};

}  // namespace zd
