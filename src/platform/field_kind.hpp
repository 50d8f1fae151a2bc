/*
 * Gives each field type its phrase at compile time, through the static name() of the FieldKind
 * specialisation that matches it. Enumerations, vectors and the two reference templates are
 * matched by pattern, and the listed types exactly. Any other type falls back to "value".
 */
#pragma once
// How a field's value is written in scene data, in the words of the data
// format ("3D vector", "list of template object"), for the type reference.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/field_types.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/parts.hpp"
#include "platform/ui.hpp"

namespace zd {

// The second parameter exists only so that the enumeration case can switch itself on through
// enable_if_t.
template <class V, class = void>
struct FieldKind {
  static std::string name() { return "value"; }
};

template <class V>
struct FieldKind<V, std::enable_if_t<std::is_enum_v<V>>> {
  static std::string name() { return "enumeration"; }
};

#define ZD_FIELD_KIND(T, text) \
  template <>                  \
  struct FieldKind<T> {        \
    static std::string name() { return text; } \
  };
// Matching is exact, so a type such as uint32_t is not taken as "integer" but reads "value".
ZD_FIELD_KIND(int32_t, "integer")
ZD_FIELD_KIND(float, "float")
ZD_FIELD_KIND(double, "float")
ZD_FIELD_KIND(bool, "boolean")
ZD_FIELD_KIND(std::string, "text")
ZD_FIELD_KIND(Color, "colour")
ZD_FIELD_KIND(Vec2, "2D vector")
ZD_FIELD_KIND(Vec3, "3D vector")
ZD_FIELD_KIND(SceneObject, "scene object")
ZD_FIELD_KIND(Template, "template object")
ZD_FIELD_KIND(MaterialRef, "material")
ZD_FIELD_KIND(Key, "key")
ZD_FIELD_KIND(LayerMask, "layer mask")
ZD_FIELD_KIND(Gradient, "colour gradient")
#undef ZD_FIELD_KIND

template <class T>
struct FieldKind<std::vector<T>> {
  // Builds on the element's own phrase, so nesting works: a vector of float vectors reads "list of
  // list of float".
  static std::string name() { return "list of " + FieldKind<T>::name(); }
};

template <class P>
struct FieldKind<PartRef<P>> {
  static std::string name() { return "object part"; }
};

template <class T>
struct FieldKind<CompRef<T>> {
  static std::string name() { return "component reference"; }
};

}  // namespace zd
