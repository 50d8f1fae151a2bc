#pragma once
// Small helpers the vocabulary families share.
#include <string>
#include <vector>

#include "app/scenario_runner.hpp"

namespace zd {

inline Json floats_json(std::initializer_list<float> v) {
  Json j = Json::array();
  for (float f : v) j.push_back(f);
  return j;
}
inline Json color_json(Color c) { return floats_json({c.r, c.g, c.b, c.a}); }
inline Json vec3_json(Vec3 v) { return floats_json({v.x, v.y, v.z}); }

inline void compare(ScenarioSession& s, const std::string& check, const Json& wanted, const Json& found) {
  if (!s.same(wanted, found)) s.fail(check, wanted, found);
}

// {"SEL": VALUE, ...}: each selector in the order written; a selector that
// names no object fails that check and the others go on.
template <class F>
void each_object(ScenarioSession& s, const Arg& checks, const std::string& name, F&& f) {
  checks.each_member([&](const std::string& sel, const Arg& value) {
    const std::string check = name + " " + sel;
    SceneObject o = s.select(sel);
    if (!o) return s.fail_text(check, shown_json(value.raw()), "\"no such object\"" + s.selector_hint(sel));
    f(check, o, value);
  });
}

// A list of n numbers, as colours and vectors are written.
inline Json numbers(const Arg& a, size_t n, const char* form) {
  if (!a.raw().is_array() || a.raw().size() != n) a.error(std::string("expected ") + form + ", got " + shown_json(a.raw()));
  Json out = Json::array();
  a.each_item([&](const Arg& x) { out.push_back(x.number()); });
  return out;
}

}  // namespace zd
