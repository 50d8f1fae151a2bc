#pragma once
// The type registry: every component type describes its fields, properties
// and operations once, by name, and the loader, scene bindings, scenario
// steps and delayed calls by name all go through that description.
//
//   static void describe(TypeBuilder<GameController>& t) {
//     t.field("AllScore", &GameController::AllScore);
//     t.op("AddScore", &GameController::AddScore);
//   }
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_kind.hpp"
#include "platform/field_types.hpp"

namespace zd {

using Json = nlohmann::json;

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

// Enumerations name their values for scene data by specialising this.
template <class E>
struct EnumNames;

std::string describe_json(const Json& j);

template <class T, class = void>
struct Codec;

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

std::vector<float> decode_floats(const Json& j, size_t n, const char* what);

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

struct FieldInfo {
  std::string name;
  std::string kind;  // as scene data writes it: "float", "list of scene object", …
  std::string doc;   // what it is for, for the type reference
  bool property = false;  // read through a getter: no stored default
  bool writable = true;
  std::function<void(Component&, const Json&, Resolver&)> set;
  std::function<Json(const Component&, Resolver&)> get;
  // The comparable form of a scene-data value for this field.
  std::function<Json(const Json&, Resolver&)> normalize;
};

struct OpInfo {
  std::string name;
  std::string doc;
  bool is_public = true;
  size_t arity = 0;
  // Decodes the arguments once and answers the call to make later.
  std::function<std::function<void(Component&)>(const Json& args, Resolver&)> bind;
};

struct TypeInfo {
  std::string name;
  std::string summary;             // one line: what the component is for
  std::vector<std::string> needs;  // object parts it expects on its own object
  // Whether the type has routines of its own for these hooks; the frame
  // loop visits only those that do.
  bool frame_hook = true;
  bool physics_hook = true;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;  // fields first, then properties
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpInfo* op(std::string_view n) const {
    for (const auto& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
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

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // The reference's words: a summary of the type, the parts it needs, and
  // a note on the field or operation described just before.
  TypeBuilder& summary(std::string text) {
    info_.summary = std::move(text);
    return *this;
  }
  TypeBuilder& needs(std::string part) {
    info_.needs.push_back(std::move(part));
    return *this;
  }
  TypeBuilder& doc(std::string text) {
    if (last_is_op_ && !info_.ops.empty()) info_.ops.back().doc = std::move(text);
    else if (!info_.fields.empty()) info_.fields.back().doc = std::move(text);
    return *this;
  }

  // `C` is the component or one of its bases, so inherited fields register
  // as they are.
  template <class V, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(std::string name, V C::*member) {
    static_assert(HasCodec<V>,
                  "this field's type has no scene-data form: give it a Codec specialisation "
                  "(platform/registry.hpp) or leave it out of describe()");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = field_kind<V>();
    last_is_op_ = false;
    f.set = [member](Component& c, const Json& j, Resolver& r) {
      Codec<V>::decode(j, static_cast<C&>(static_cast<T&>(c)).*member, r);
    };
    f.get = [member](const Component& c, Resolver& r) {
      return Codec<V>::encode(static_cast<const C&>(static_cast<const T&>(c)).*member, r);
    };
    f.normalize = normalizer<V>();
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A property: read through a getter, written through a setter when given.
  template <class V, class G, class S = T>
    requires std::is_base_of_v<G, T> && std::is_base_of_v<S, T>
  TypeBuilder& property(std::string name, V (G::*getter)() const, void (S::*setter)(V) = nullptr) {
    static_assert(HasCodec<std::decay_t<V>>,
                  "this property's type has no scene-data form: give it a Codec specialisation "
                  "(platform/registry.hpp) or leave it out of describe()");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = field_kind<std::decay_t<V>>();
    last_is_op_ = false;
    f.property = true;
    f.writable = setter != nullptr;
    if (setter)
      f.set = [setter](Component& c, const Json& j, Resolver& r) {
        std::decay_t<V> v{};
        Codec<std::decay_t<V>>::decode(j, v, r);
        (static_cast<S&>(static_cast<T&>(c)).*setter)(v);
      };
    f.get = [getter](const Component& c, Resolver& r) {
      return Codec<std::decay_t<V>>::encode((static_cast<const G&>(static_cast<const T&>(c)).*getter)(), r);
    };
    f.normalize = normalizer<std::decay_t<V>>();
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A public operation: scene bindings, scenario calls and delayed calls.
  template <class R, class C, class... A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
    return add_op(std::move(name), true, fn);
  }
  template <class R, class C, class... A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& op(std::string name, R (C::*fn)(A...) const) {
    return add_op(std::move(name), true, fn);
  }
  // An operation for scenario calls and delayed calls by name only.
  template <class R, class C, class... A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& internal_op(std::string name, R (C::*fn)(A...)) {
    return add_op(std::move(name), false, fn);
  }
  template <class R, class C, class... A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& internal_op(std::string name, R (C::*fn)(A...) const) {
    return add_op(std::move(name), false, fn);
  }

 private:
  template <class V>
  static std::function<Json(const Json&, Resolver&)> normalizer() {
    return [](const Json& j, Resolver& r) {
      V v{};
      Codec<V>::decode(j, v, r);
      return Codec<V>::encode(v, r);
    };
  }

  template <class Fn>
  struct Arity;
  template <class R, class C, class... A>
  struct Arity<R (C::*)(A...)> {
    using Args = std::tuple<std::decay_t<A>...>;
  };
  template <class R, class C, class... A>
  struct Arity<R (C::*)(A...) const> {
    using Args = std::tuple<std::decay_t<A>...>;
  };

  template <class Fn>
  TypeBuilder& add_op(std::string name, bool is_public, Fn fn) {
    return add_op_impl(std::move(name), is_public, fn, static_cast<typename Arity<Fn>::Args*>(nullptr));
  }

  template <class Fn, class... A>
  TypeBuilder& add_op_impl(std::string name, bool is_public, Fn fn, std::tuple<A...>*) {
    OpInfo o;
    o.name = std::move(name);
    o.is_public = is_public;
    o.arity = sizeof...(A);
    o.bind = [fn, n = o.name](const Json& args, Resolver& r) -> std::function<void(Component&)> {
      if (!args.is_null() && !args.is_array())
        throw DataError("the arguments of " + n + " must be a list");
      const size_t given = args.is_array() ? args.size() : 0;
      if (given != sizeof...(A))
        throw DataError(n + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                        std::to_string(given));
      auto values = decode_args<A...>(args, r, std::index_sequence_for<A...>{});
      return [fn, values](Component& c) {
        std::apply([&](const auto&... a) { (static_cast<T&>(c).*fn)(a...); }, values);
      };
    };
    info_.ops.push_back(std::move(o));
    last_is_op_ = true;
    return *this;
  }

  template <class... V, size_t... I>
  static std::tuple<V...> decode_args(const Json& args, Resolver& r, std::index_sequence<I...>) {
    std::tuple<V...> out{};
    (Codec<V>::decode(args[I], std::get<I>(out), r), ...);
    return out;
  }

  TypeInfo& info_;
  bool last_is_op_ = false;
};

// Every component type the game knows, by its scene-data name.
class TypeRegistry {
 public:
  // A name names one type: registering it again is a mistake in the
  // registration code, refused rather than letting the later one win.
  template <class T>
  void add(const std::string& name) {
    if (types_.count(name)) throw std::logic_error("component type \"" + name + "\" is registered twice");
    TypeInfo info;
    info.name = name;
    info.create = [] { return std::make_unique<T>(); };
    info.frame_hook = !std::is_same_v<decltype(&T::on_frame), void (Component::*)()>;
    info.physics_hook = !std::is_same_v<decltype(&T::on_physics_step), void (Component::*)()>;
    TypeBuilder<T> b(info);
    T::describe(b);
    types_[name] = std::move(info);
  }
  const TypeInfo* find(std::string_view name) const {
    const auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, TypeInfo>& all() const { return types_; }

 private:
  std::map<std::string, TypeInfo> types_;
};

}  // namespace zd
