#pragma once
// Non-interface parts an object may carry: renderers and their materials,
// audio, colliders, bodies, cameras, movers, animation and video players.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.hpp"
#include "platform/math.hpp"
#include "platform/video.hpp"

namespace zd {

struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
};
using MaterialRef = std::shared_ptr<Material>;

class Renderer {
 public:
  static constexpr const char* part_name = "renderer";
  std::string mesh = "box";
  explicit Renderer(std::vector<MaterialRef> shared = {}) : shared_(std::move(shared)) {}
  // The scene's shared materials, as drawn until someone asks for `materials()`.
  const std::vector<MaterialRef>& shared_materials() const { return shared_; }
  // This renderer's own instances: copied from the shared ones at the first
  // request and drawn from then on, so changing them repaints nothing else.
  const std::vector<MaterialRef>& materials();
  // What is drawn now.
  const std::vector<MaterialRef>& drawn() const { return own_ ? instances_ : shared_; }

 private:
  std::vector<MaterialRef> shared_;
  std::vector<MaterialRef> instances_;
  bool own_ = false;
};

inline const std::vector<MaterialRef>& Renderer::materials() {
  if (!own_) {
    instances_.clear();
    for (const auto& m : shared_)
      instances_.push_back(m ? std::make_shared<Material>(*m) : nullptr);
    own_ = true;
  }
  return instances_;
}

enum class ColliderShape { Box, Sphere, Capsule };

struct Collider {
  static constexpr const char* part_name = "collider";
  ColliderShape shape = ColliderShape::Box;
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{};
  bool trigger = false;
};

struct Body {
  static constexpr const char* part_name = "body";
  bool kinematic = false;
  float mass = 1.0f;
};

enum class LightType { Directional, Point };

// Shines while its object is active; the first active directional light is
// the sun.
struct LightPart {
  static constexpr const char* part_name = "light";
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights only
};

struct CameraPart {
  static constexpr const char* part_name = "camera";
  bool main = true;
  float fov = 60.0f;
};

struct MoverPart {
  static constexpr const char* part_name = "mover";
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{};
  float slope_limit = 45.0f;
};

class AudioOutput;

// An audio source; playing goes through the platform's audio output, which
// the engine attaches when it creates the part.
class AudioSource {
 public:
  static constexpr const char* part_name = "audio";
  std::string clip;
  float length = 0;
  AudioOutput* output = nullptr;
  void play();
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(AudioSource& source) = 0;
};

inline void AudioSource::play() {
  if (output) output->play(*this);
}

}  // namespace zd
