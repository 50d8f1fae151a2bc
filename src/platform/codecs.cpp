/*
 * Turns scene JSON into references, templates, materials, keys, layer masks and gradients, and
 * writes templates and gradients back. Input of the wrong form ends in a DataError that quotes it
 * through describe_json. Lookups by id or name go to the Resolver, while null clears a reference,
 * template or material without asking it. NoReferences is the Resolver that throws on each such
 * lookup.
 */
#include "platform/codecs.hpp"

#include <algorithm>

#include "platform/type_info.hpp"

namespace zd {

std::string describe_json(const Json& j) {
  std::string s = j.dump();
  // 57 bytes plus three dots keep the result at 60.
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// Asking for more numbers than the array holds is a caller's mistake and throws logic_error, not
// DataError. Slots past n stay 0: n = 3 fills the first three and leaves the last two.
DecodedFloats decode_floats(const Json& j, size_t n, const char* what) {
  DecodedFloats out{};
  if (n > out.size()) throw std::logic_error(std::string("decode_floats: too many numbers asked for ") + what);
  if (!j.is_array() || j.size() != n) throw DataError(std::string("expected ") + what + ", got " + describe_json(j));
  size_t i = 0;
  for (const auto& e : j) {
    if (!e.is_number()) throw DataError(std::string("expected ") + what + ", got " + describe_json(j));
    out[i++] = e.get<float>();
  }
  return out;
}

SceneObject NoReferences::object(const std::string& id) { throw DataError("no reference may be given here: " + id); }
MaterialRef NoReferences::material(const std::string& name) {
  throw DataError("no material may be given here: " + name);
}
Template NoReferences::prefab(const std::string& name) { throw DataError("no template may be given here: " + name); }
Template NoReferences::copy_of(const std::string& id) { throw DataError("no template may be given here: " + id); }

Component* component_named(const SceneObject& o, std::string_view type) {
  for (Component* c : o.components())
    if (c->type().name == type) return c;
  return nullptr;
}

SceneObject decode_object_ref(const Json& j, Resolver& r) {
  if (j.is_null()) return {};
  // The contains() test must come before the lookup: j is const, and operator[] on a const object
  // is undefined for a missing key.
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    throw DataError("expected a reference {\"ref\": ID} or null, got " + describe_json(j));
  return r.object(j["ref"].get<std::string>());
}

void Codec<Template>::decode(const Json& j, Template& v, Resolver& r) {
  if (j.is_null()) {
    v = {};
    return;
  }
  // When both keys are present, the prefab wins and the ref is not looked at.
  if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
    v = r.prefab(j["prefab"].get<std::string>());
    return;
  }
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    v = r.copy_of(j["ref"].get<std::string>());
    return;
  }
  throw DataError("expected a template {\"prefab\": NAME} or {\"ref\": ID}, got " + describe_json(j));
}

Json Codec<Template>::encode(const Template& v, Resolver&) {
  return v.valid() ? Json("template") : Json(nullptr);
}

void Codec<MaterialRef>::decode(const Json& j, MaterialRef& v, Resolver& r) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_object() || !j.contains("material") || !j["material"].is_string())
    throw DataError("expected a material {\"material\": NAME}, got " + describe_json(j));
  v = r.material(j["material"].get<std::string>());
}

void Codec<Key>::decode(const Json& j, Key& v, Resolver&) {
  if (!j.is_string() || j.get<std::string>().empty())
    throw DataError("expected a key name, got " + describe_json(j));
  v.name = j.get<std::string>();
}

void Codec<LayerMask>::decode(const Json& j, LayerMask& v, Resolver&) {
  if (j.is_number_integer()) {
    const int64_t n = j.get<int64_t>();
    // Signed and unsigned spellings of a 32-bit mask are both accepted: -1 and 4294967295 each set
    // all 32 bits.
    if (n < INT32_MIN || n > UINT32_MAX) throw DataError("layer mask out of range: " + describe_json(j));
    v.bits = static_cast<uint32_t>(n);
    return;
  }
  if (!j.is_array()) throw DataError("expected a list of layers or a mask number, got " + describe_json(j));
  uint32_t bits = 0;
  for (const auto& e : j) {
    if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 31)
      throw DataError("layer numbers run from 0 to 31, got " + describe_json(e));
    // The list [0, 3] gives 1 | 8 = 9; a repeated layer changes nothing, and an empty list gives
    // 0.
    bits |= 1u << e.get<int>();
  }
  v.bits = bits;
}

void Codec<Gradient>::decode(const Json& j, Gradient& v, Resolver&) {
  if (!j.is_array()) throw DataError("expected gradient keys [[t, r, g, b, a], ...], got " + describe_json(j));
  // Built apart from v, so a bad key throws and leaves the old gradient as it was.
  Gradient g;
  for (const auto& e : j) {
    const auto f = decode_floats(e, 5, "a gradient key [t, r, g, b, a]");
    if (f[0] < 0 || f[0] > 1) throw DataError("gradient key time must lie in 0..1, got " + describe_json(e));
    g.keys.push_back({f[0], {f[1], f[2], f[3], f[4]}});
  }
  // The sort is stable, so keys that share a time keep the order in which the data lists them.
  std::stable_sort(g.keys.begin(), g.keys.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
  v = std::move(g);
}

Json Codec<Gradient>::encode(const Gradient& v, Resolver&) {
  Json out = Json::array();
  for (const auto& k : v.keys) out.push_back({k.t, k.color.r, k.color.g, k.color.b, k.color.a});
  return out;
}

}  // namespace zd
