#pragma once
// The services a component reaches through its object. Each is an interface
// the engine implements; every engine instance has its own set.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/input.hpp"
#include "platform/math.hpp"
#include "platform/music.hpp"
#include "platform/object.hpp"
#include "platform/spectrum.hpp"

namespace zd {

class Template;
class Ads;
class AndroidBridge;
class Browser;
class Physics;

class Time {
 public:
  virtual ~Time() = default;
  // Scaled time of the current frame: frame length x time scale.
  virtual float delta_time() const = 0;
  virtual float fixed_delta_time() const = 0;
  virtual float unscaled_delta_time() const = 0;
  virtual float time_scale() const = 0;
  virtual void set_time_scale(float scale) = 0;
  // Game clock in seconds since the engine started.
  virtual double time() const = 0;
  virtual uint64_t frame_count() const = 0;
};

class Scenes {
 public:
  virtual ~Scenes() = default;
  // Loads take place at the end of the current frame.
  virtual void load(std::string_view name) = 0;
  virtual void load(int build_index) = 0;
  virtual int active_index() const = 0;
  virtual std::string active_name() const = 0;
  virtual void quit() = 0;

  // Searches of the running scene: only objects active in the hierarchy, in
  // scene order.
  virtual SceneObject find_with_tag(std::string_view tag) const = 0;
  virtual std::vector<SceneObject> find_all_with_tag(std::string_view tag) const = 0;
  virtual SceneObject find_named(std::string_view name) const = 0;
  virtual std::vector<Component*> all_components() const = 0;
  template <class T>
  T* find_component() const {
    for (Component* c : all_components())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_components() const {
    std::vector<T*> out;
    for (Component* c : all_components())
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  // Copies a template into the running scene; its components are created at
  // once and start at the next frame.
  virtual SceneObject instantiate(const Template& t, Vec3 position, Quat rotation) = 0;
  // Copies a template where the template itself stands (its own position
  // and rotation).
  virtual SceneObject instantiate(const Template& t) = 0;
};

// The persistent key/value store. Reads see every write of the run at once;
// flush makes all writes so far durable.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int32_t get_int(std::string_view key, int32_t fallback = 0) = 0;
  virtual void set_int(std::string_view key, int32_t value) = 0;
  virtual std::string get_string(std::string_view key, std::string_view fallback = "") = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;
  virtual void flush() = 0;
  // Every value held now, keys in order, so a run's state can be digested
  // and compared; a store that keeps nothing lists nothing.
  using Entry = std::pair<std::string, std::variant<int32_t, std::string>>;
  virtual std::vector<Entry> entries() const { return {}; }
};

class Log {
 public:
  virtual ~Log() = default;
  virtual void info(std::string_view line) = 0;
  virtual void warning(std::string_view line) = 0;
  virtual void error(std::string_view line) = 0;
};

// A moment of local wall-clock time: ticks of 100 ns since 0001-01-01 in the
// local zone, with that zone's offset from UTC at the moment.
struct LocalDateTime {
  int64_t ticks = 0;
  int32_t offset_minutes = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime now() const = 0;
  virtual int64_t utc_unix_seconds() const = 0;
  // The local offset from UTC at a given UTC moment (ticks since 0001-01-01).
  virtual int32_t offset_at_utc(int64_t utc_ticks) const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  // Uniform integer from min to max, both included; the bounds may come in
  // either order.
  virtual int32_t uniform(int32_t min, int32_t max) = 0;
};

class Culture {
 public:
  virtual ~Culture() = default;
  virtual std::string name() const = 0;
  // Number format "0": the integer nearest, halves away from zero.
  virtual std::string format_fixed0(double value) const = 0;
  // Number format "N0": thousands separators of the culture, no decimals.
  virtual std::string format_n0(double value) const = 0;
  virtual std::string to_upper(std::string_view text) const = 0;
};

class Rendering {
 public:
  virtual ~Rendering() = default;
  virtual int quality_level() const = 0;
  // Applies every setting of that preset at once; numbers outside the
  // presets are refused.
  virtual void set_quality_level(int level) = 0;
  virtual int quality_count() const = 0;
  virtual MaterialRef sky() const = 0;
  virtual void set_sky(MaterialRef material) = 0;
};

// Deployment configuration: values of build.json's "deployment", by a path of
// member names joined with '.', for example "ads.rewarded_placement".
class Deployment {
 public:
  virtual ~Deployment() = default;
  virtual std::string get_string(std::string_view path, std::string_view fallback = "") const = 0;
  virtual std::vector<std::string> get_strings(std::string_view path) const = 0;
};

class Services {
 public:
  virtual ~Services() = default;
  virtual Time& time() = 0;
  virtual Scenes& scenes() = 0;
  virtual SettingsStore& store() = 0;
  virtual Log& log() = 0;
  virtual WallClock& clock() = 0;
  virtual Random& random() = 0;
  virtual Culture& culture() = 0;
  virtual Rendering& rendering() = 0;
  virtual Deployment& deployment() = 0;
  virtual Ads& ads() = 0;
  virtual AndroidBridge& android() = 0;
  virtual Browser& browser() = 0;
  virtual Input& input() = 0;
  virtual MusicPlaylist& music() = 0;
  virtual AudioSpectrum& spectrum() = 0;
  // Casts and the character mover (platform/physics.hpp).
  virtual Physics& physics() = 0;
};

}  // namespace zd
