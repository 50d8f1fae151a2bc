#pragma once
// What the registry knows of one component type: its fields, properties and
// operations by name, as its `describe` gave them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codecs.hpp"

namespace zd {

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
  // The frame loop's inner loops for runs of components of this type
  // (platform/frame_runs.hpp); null runs them one by one through the table.
  using Run = size_t (*)(const std::vector<Component*>& list, size_t from, size_t end, const TypeInfo* type);
  Run run_frames = nullptr;
  Run run_physics_steps = nullptr;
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

}  // namespace zd
