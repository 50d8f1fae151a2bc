#pragma once
// Field values and their scene-data form: a Codec per type decodes JSON into
// the value with a precise error and encodes it back for comparisons and the
// world's hash.
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_kind.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

// A value that does not fit the field it is meant for. The loader adds the
// file, object and field to the message.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves the references of scene data ({"ref": ...}, {"material": ...},
// {"prefab": ...}) and turns live references back into comparable values.
class Resolver {
 public:
  virtual ~Resolver() = default;
  virtual SceneObject object(const std::string& id) = 0;
  virtual MaterialRef material(const std::string& name) = 0;
  virtual Template prefab(const std::string& name) = 0;
  virtual Template copy_of(const std::string& id) = 0;
  virtual bool has_component(SceneObject o, const std::string& type) = 0;
  // A JSON value that stands for the object; equal objects give equal values.
  virtual Json token(SceneObject o) = 0;
  virtual Json token(const MaterialRef& m) = 0;
};

// For values that hold no references: every reference is refused.
class NoReferences final : public Resolver {
 public:
  SceneObject object(const std::string& id) override;
  MaterialRef material(const std::string& name) override;
  Template prefab(const std::string& name) override;
  Template copy_of(const std::string& id) override;
  bool has_component(SceneObject, const std::string&) override { return false; }
  Json token(SceneObject) override { return nullptr; }
  Json token(const MaterialRef&) override { return nullptr; }
};

// The first component of that type name on the object, if any.
Component* component_named(const SceneObject& o, std::string_view type);

std::string describe_json(const Json& j);

template <>
struct Codec<int32_t> {
  static void decode(const Json& j, int32_t& v, Resolver&) {
    if (!j.is_number()) throw DataError("expected an integer, got " + describe_json(j));
    const double d = j.get<double>();
    if (j.is_number_float() && std::floor(d) != d)
      throw DataError("expected an integer, got " + describe_json(j));
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
      throw DataError("integer out of the 32-bit range: " + describe_json(j));
    v = static_cast<int32_t>(j.is_number_float() ? static_cast<int64_t>(d) : j.get<int64_t>());
  }
  static Json encode(const int32_t& v, Resolver&) { return v; }
};

template <>
struct Codec<float> {
  static void decode(const Json& j, float& v, Resolver&) {
    if (!j.is_number()) throw DataError("expected a number, got " + describe_json(j));
    v = j.get<float>();
  }
  static Json encode(const float& v, Resolver&) { return v; }
};

template <>
struct Codec<double> {
  static void decode(const Json& j, double& v, Resolver&) {
    if (!j.is_number()) throw DataError("expected a number, got " + describe_json(j));
    v = j.get<double>();
  }
  static Json encode(const double& v, Resolver&) { return v; }
};

template <>
struct Codec<bool> {
  static void decode(const Json& j, bool& v, Resolver&) {
    if (!j.is_boolean()) throw DataError("expected true or false, got " + describe_json(j));
    v = j.get<bool>();
  }
  static Json encode(const bool& v, Resolver&) { return v; }
};

template <>
struct Codec<std::string> {
  static void decode(const Json& j, std::string& v, Resolver&) {
    if (!j.is_string()) throw DataError("expected a text, got " + describe_json(j));
    v = j.get<std::string>();
  }
  static Json encode(const std::string& v, Resolver&) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void decode(const Json& j, E& v, Resolver& r) {
    if (j.is_string()) {
      for (const auto& [name, value] : EnumNames<E>::values)
        if (name == j.get<std::string>()) {
          v = static_cast<E>(value);
          return;
        }
      throw DataError("no value named " + describe_json(j));
    }
    int32_t n = 0;
    Codec<int32_t>::decode(j, n, r);
    v = static_cast<E>(n);
  }
  static Json encode(const E& v, Resolver&) { return static_cast<int32_t>(v); }
};

// Up to five numbers (a gradient key is the longest list read), without a
// heap allocation: every object's position and every part's vectors pass
// through here on a scene load.
using DecodedFloats = std::array<float, 5>;
DecodedFloats decode_floats(const Json& j, size_t n, const char* what);

template <>
struct Codec<Color> {
  static void decode(const Json& j, Color& v, Resolver&) {
    const auto f = decode_floats(j, 4, "a colour [r, g, b, a]");
    v = {f[0], f[1], f[2], f[3]};
  }
  static Json encode(const Color& v, Resolver&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct Codec<Vec2> {
  static void decode(const Json& j, Vec2& v, Resolver&) {
    const auto f = decode_floats(j, 2, "a vector [x, y]");
    v = {f[0], f[1]};
  }
  static Json encode(const Vec2& v, Resolver&) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> {
  static void decode(const Json& j, Vec3& v, Resolver&) {
    const auto f = decode_floats(j, 3, "a vector [x, y, z]");
    v = {f[0], f[1], f[2]};
  }
  static Json encode(const Vec3& v, Resolver&) { return Json::array({v.x, v.y, v.z}); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void decode(const Json& j, std::vector<T>& v, Resolver& r) {
    if (!j.is_array()) throw DataError("expected a list, got " + describe_json(j));
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        Codec<T>::decode(j[i], out[i], r);
      } catch (const DataError& e) {
        throw DataError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static Json encode(const std::vector<T>& v, Resolver& r) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Codec<T>::encode(e, r));
    return out;
  }
};

// The object named by {"ref": "ID"}; null leaves it unset.
SceneObject decode_object_ref(const Json& j, Resolver& r);

template <>
struct Codec<SceneObject> {
  static void decode(const Json& j, SceneObject& v, Resolver& r) { v = decode_object_ref(j, r); }
  static Json encode(const SceneObject& v, Resolver& r) { return r.token(v); }
};

template <class P>
struct Codec<PartRef<P>> {
  static void decode(const Json& j, PartRef<P>& v, Resolver& r) {
    const SceneObject o = decode_object_ref(j, r);
    if (o && !o.template part<P>())
      throw DataError(describe_json(j) + " has no " + P::part_name);
    v = PartRef<P>(o);
  }
  // A reference whose object lacks the part reads as unset.
  static Json encode(const PartRef<P>& v, Resolver& r) { return v.get() ? r.token(v.object()) : Json(nullptr); }
};

template <class T>
struct Codec<CompRef<T>> {
  static void decode(const Json& j, CompRef<T>& v, Resolver& r) {
    if (j.is_null()) {
      v = {};
      return;
    }
    const SceneObject o = decode_object_ref(j, r);
    if (!j.contains("component") || !j["component"].is_string())
      throw DataError("a component reference needs {\"ref\": ID, \"component\": TYPE}");
    if (!r.has_component(o, j["component"].get<std::string>()) || !o.get_component<T>())
      throw DataError(describe_json(j) + ": no such component on that object");
    v = CompRef<T>(o);
  }
  static Json encode(const CompRef<T>& v, Resolver& r) { return v.get() ? r.token(v.object()) : Json(nullptr); }
};

template <>
struct Codec<Template> {
  static void decode(const Json& j, Template& v, Resolver& r);
  static Json encode(const Template& v, Resolver&);
};

template <>
struct Codec<MaterialRef> {
  static void decode(const Json& j, MaterialRef& v, Resolver& r);
  static Json encode(const MaterialRef& v, Resolver& r) { return r.token(v); }
};

template <>
struct Codec<Key> {
  static void decode(const Json& j, Key& v, Resolver&);
  static Json encode(const Key& v, Resolver&) { return v.name; }
};

template <>
struct Codec<LayerMask> {
  static void decode(const Json& j, LayerMask& v, Resolver&);
  static Json encode(const LayerMask& v, Resolver&) { return v.bits; }
};

template <>
struct Codec<Gradient> {
  static void decode(const Json& j, Gradient& v, Resolver&);
  static Json encode(const Gradient& v, Resolver&);
};

// The part a reference must name says more than "object part".
template <class V>
struct KindOf {
  static std::string name() { return FieldKind<V>::name(); }
};
template <class P>
struct KindOf<PartRef<P>> {
  static std::string name() { return std::string("object's ") + P::part_name; }
};
template <class V>
std::string field_kind() {
  return KindOf<V>::name();
}

// Whether scene data has a form for values of this type.
template <class V>
concept HasCodec = requires(const Json& j, V& v, const V& cv, Resolver& r) {
  Codec<V>::decode(j, v, r);
  { Codec<V>::encode(cv, r) } -> std::convertible_to<Json>;
};

}  // namespace zd
