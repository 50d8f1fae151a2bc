#include "app/json_format.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace zd {

using OJson = nlohmann::ordered_json;

namespace {

constexpr size_t kWidth = 100;

constexpr std::array<std::string_view, 25> kObjectOrder = {
    "id",     "name",   "tag",      "layer",    "active",    "position", "rotation", "scale",  "rect",
    "button", "text",   "input",    "slider",   "sprite",    "renderer", "collider", "body",   "audio",
    "video",  "animation", "mover", "light",    "camera",    "components", "children"};
constexpr std::array<std::string_view, 3> kComponentOrder = {"type", "enabled", "fields"};
constexpr std::array<std::string_view, 4> kSceneOrder = {"objects", "prefabs", "materials", "sky"};
constexpr std::array<std::string_view, 3> kBuildOrder = {"scenes", "first", "deployment"};

// What a value is to the layout: scene objects and the lists that hold them
// are always spread out, so one object's change is one object's lines.
enum class Role { Plain, Top, SceneObject, ObjectList, PrefabMap, ComponentList, Component, StepList };

bool is_scalar(const OJson& j) { return !j.is_object() && !j.is_array(); }

std::string scalar_text(const OJson& j) { return j.dump(); }

template <size_t N>
std::vector<std::string> ordered_keys(const OJson& j, const std::array<std::string_view, N>& order) {
  std::vector<std::string> keys;
  for (std::string_view k : order)
    if (j.contains(std::string(k))) keys.emplace_back(k);
  for (const auto& [k, v] : j.items())
    if (std::find(order.begin(), order.end(), k) == order.end()) keys.push_back(k);
  return keys;
}

class Writer {
 public:
  explicit Writer(JsonFileKind kind) : kind_(kind) {}

  // `prefix` is what stands before the value on its first line ("key": and
  // the indent), `suffix` what follows it (a comma), so the fit test sees
  // the whole line.
  void value(const OJson& j, Role role, size_t indent, size_t prefix, bool comma) {
    const bool spread_always = role == Role::Top || role == Role::SceneObject || role == Role::PrefabMap ||
                               ((role == Role::ObjectList || role == Role::StepList) && !j.empty());
    if (!spread_always) {
      std::string line;
      inline_text(j, role, line);
      if (is_scalar(j) || prefix + line.size() + (comma ? 1 : 0) <= kWidth) {
        out_ += line;
        return;
      }
    }
    if (j.is_object()) object(j, role, indent);
    else if (j.is_array()) array(j, role, indent);
    else out_ += scalar_text(j);
  }

  std::string take() { return std::move(out_); }

 private:
  // The one-line form, with a space after every comma and colon, in the
  // same member order as the spread form.
  void inline_text(const OJson& j, Role role, std::string& out) const {
    if (j.is_object()) {
      out += '{';
      bool first = true;
      for (const auto& k : keys_for(j, role)) {
        if (!first) out += ", ";
        first = false;
        out += OJson(k).dump();
        out += ": ";
        inline_text(j.at(k), member_role(role, k), out);
      }
      out += '}';
    } else if (j.is_array()) {
      out += '[';
      bool first = true;
      for (const auto& v : j) {
        if (!first) out += ", ";
        first = false;
        inline_text(v, element_role(role), out);
      }
      out += ']';
    } else {
      out += scalar_text(j);
    }
  }

  std::vector<std::string> keys_for(const OJson& j, Role role) const {
    if (role == Role::SceneObject || (role == Role::Top && kind_ == JsonFileKind::Prefab))
      return ordered_keys(j, kObjectOrder);
    if (role == Role::Component) return ordered_keys(j, kComponentOrder);
    if (role == Role::Top && kind_ == JsonFileKind::Scene) return ordered_keys(j, kSceneOrder);
    if (role == Role::Top && kind_ == JsonFileKind::Build) return ordered_keys(j, kBuildOrder);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    return keys;
  }

  Role member_role(Role parent, std::string_view key) const {
    const bool object_like =
        parent == Role::SceneObject || (parent == Role::Top && kind_ == JsonFileKind::Prefab);
    if (object_like && key == "children") return Role::ObjectList;
    if (object_like && key == "components") return Role::ComponentList;
    if (parent == Role::Top && kind_ == JsonFileKind::Scene) {
      if (key == "objects") return Role::ObjectList;
      if (key == "prefabs") return Role::PrefabMap;
    }
    if (parent == Role::PrefabMap) return Role::SceneObject;
    if (parent == Role::Top && kind_ == JsonFileKind::Scenario && key == "steps") return Role::StepList;
    return Role::Plain;
  }

  static Role element_role(Role list) {
    if (list == Role::ObjectList) return Role::SceneObject;
    if (list == Role::ComponentList) return Role::Component;
    return Role::Plain;
  }

  void object(const OJson& j, Role role, size_t indent) {
    if (j.empty()) {
      out_ += "{}";
      return;
    }
    out_ += "{\n";
    const auto keys = keys_for(j, role);
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string key = OJson(keys[i]).dump() + ": ";
      pad(indent + 2);
      out_ += key;
      const bool comma = i + 1 < keys.size();
      value(j.at(keys[i]), member_role(role, keys[i]), indent + 2, indent + 2 + key.size(), comma);
      if (comma) out_ += ',';
      out_ += '\n';
    }
    pad(indent);
    out_ += '}';
  }

  void array(const OJson& j, Role role, size_t indent) {
    if (std::all_of(j.begin(), j.end(), is_scalar)) {
      packed(j, indent);
      return;
    }
    out_ += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      pad(indent + 2);
      const bool comma = i + 1 < j.size();
      value(j[i], element_role(role), indent + 2, indent + 2, comma);
      if (comma) out_ += ',';
      out_ += '\n';
    }
    pad(indent);
    out_ += ']';
  }

  // A long list of numbers or names fills its lines instead of taking one
  // line per entry.
  void packed(const OJson& j, size_t indent) {
    out_ += "[\n";
    size_t col = 0;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string item = scalar_text(j[i]) + (i + 1 < j.size() ? "," : "");
      if (col > 0 && col + 1 + item.size() > kWidth) {
        out_ += '\n';
        col = 0;
      }
      if (col == 0) {
        pad(indent + 2);
        col = indent + 2;
      } else {
        out_ += ' ';
        ++col;
      }
      out_ += item;
      col += item.size();
    }
    out_ += '\n';
    pad(indent);
    out_ += ']';
  }

  void pad(size_t n) { out_.append(n, ' '); }

  JsonFileKind kind_;
  std::string out_;
};

}  // namespace

JsonFileKind json_file_kind(const OJson& doc) {
  if (!doc.is_object()) return JsonFileKind::Other;
  if (doc.contains("steps")) return JsonFileKind::Scenario;
  if (doc.contains("objects")) return JsonFileKind::Scene;
  if (doc.contains("scenes") && doc.contains("first")) return JsonFileKind::Build;
  if (doc.contains("name") && doc["name"].is_string()) return JsonFileKind::Prefab;
  return JsonFileKind::Other;
}

std::string format_json(const OJson& doc, JsonFileKind kind) {
  Writer w(kind);
  w.value(doc, Role::Top, 0, 0, false);
  std::string text = w.take();
  text += '\n';
  return text;
}

}  // namespace zd
