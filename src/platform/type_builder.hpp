/*
 * Turns pointers to members into closures that take a plain Component, and stores them by name in
 * a TypeInfo, so scene data can read, write and call members without knowing the concrete type.
 * Fields and properties become FieldInfo records, operations become OpInfo records whose `bind`
 * decodes arguments ahead of the call. The calls chain, and their order matters: `doc` attaches to
 * whatever was registered last.
 */
#pragma once
// The object a component's `describe` fills: fields, properties and
// operations by name, each with its scene-data codec.
//
//   void GameController::describe(TypeBuilder<GameController>& t) {
//     t.field("AllScore", &GameController::AllScore);
//     t.op("AddScore", &GameController::AddScore);
//   }
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/codecs.hpp"
#include "platform/type_info.hpp"
#include "platform/type_builder.hpp"

namespace zd {

template <class T>
class TypeBuilder {
 public:
  // Only a reference is kept, so the TypeInfo must outlive the builder. The stored closures
  // capture member pointers and never the builder, so they may outlive it.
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
    // The flag picks the list and the note lands on its last entry, replacing an earlier note.
    // Before anything is registered the text is dropped.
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
                  "(platform/codecs.hpp) or leave it out of describe()");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = field_kind<V>();
    last_is_op_ = false;
    // The cast goes down to T and then up to C, because the member may belong to a base. It is
    // unchecked, so the caller must pass a component that really is a T.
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
    // V is deduced from getter and setter alike, so both must name exactly the same type. decay_t
    // then strips a const reference to get the type the codec handles.
    static_assert(HasCodec<std::decay_t<V>>,
                  "this property's type has no scene-data form: give it a Codec specialisation "
                  "(platform/codecs.hpp) or leave it out of describe()");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = field_kind<std::decay_t<V>>();
    last_is_op_ = false;
    f.property = true;
    f.writable = setter != nullptr;
    // Without a setter `set` stays an empty std::function, and calling it would throw; `writable`
    // tells callers beforehand.
    if (setter)
      f.set = [setter](Component& c, const Json& j, Resolver& r) {
        // Decoding goes into a temporary, so the setter does not run when the value is malformed
        // and decode throws.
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
  // Decodes into a fresh V and encodes it again, so different spellings of one value compare
  // equal. With the DrivingWaypoint codec, an entry giving only a position comes back with speed 5
  // and direction "forward".
  template <class V>
  static std::function<Json(const Json&, Resolver&)> normalizer() {
    return [](const Json& j, Resolver& r) {
      V v{};
      Codec<V>::decode(j, v, r);
      return Codec<V>::encode(v, r);
    };
  }

  // Left undefined for anything but a member function pointer. Parameter types are decayed so that
  // a `const std::string&` parameter is stored as a string of its own, not as a reference.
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
    // The null tuple pointer only carries the argument types into deduction; it is never
    // dereferenced.
    return add_op_impl(std::move(name), is_public, fn, static_cast<typename Arity<Fn>::Args*>(nullptr));
  }

  template <class Fn, class... A>
  TypeBuilder& add_op_impl(std::string name, bool is_public, Fn fn, std::tuple<A...>*) {
    OpInfo o;
    o.name = std::move(name);
    o.is_public = is_public;
    o.arity = sizeof...(A);
    // Null counts as an empty list: it binds an operation without parameters, while one with a
    // single parameter throws "takes 1 argument(s), got 0". The name is copied into the closure
    // for these messages.
    o.bind = [fn, n = o.name](const Json& args, Resolver& r) -> std::function<void(Component&)> {
      if (!args.is_null() && !args.is_array())
        throw DataError("the arguments of " + n + " must be a list");
      const size_t given = args.is_array() ? args.size() : 0;
      if (given != sizeof...(A))
        throw DataError(n + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                        std::to_string(given));
      // Decoded here, so bad arguments fail at binding, and the returned closure can run
      // repeatedly with the same values.
      auto values = decode_args<A...>(args, r, std::index_sequence_for<A...>{});
      return [fn, values](Component& c) {
        // The values arrive as const, so an operation taking a non-const reference does not
        // compile. Its result is discarded.
        std::apply([&](const auto&... a) { (static_cast<T&>(c).*fn)(a...); }, values);
      };
    };
    info_.ops.push_back(std::move(o));
    last_is_op_ = true;
    return *this;
  }

  // The comma fold decodes from left to right. Null `args` gets here only with an empty pack, so
  // it is never indexed.
  template <class... V, size_t... I>
  static std::tuple<V...> decode_args(const Json& args, Resolver& r, std::index_sequence<I...>) {
    std::tuple<V...> out{};
    (Codec<V>::decode(args[I], std::get<I>(out), r), ...);
    return out;
  }

  TypeInfo& info_;
  bool last_is_op_ = false;
};

}  // namespace zd
