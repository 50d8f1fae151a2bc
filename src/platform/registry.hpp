#pragma once
// The type registry: every component type describes its fields, properties
// and operations once, by name, and the loader, scene bindings, scenario
// steps and delayed calls by name all go through that description.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/frame_runs.hpp"
#include "platform/type_builder.hpp"
#include "platform/type_info.hpp"

namespace zd {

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
    info.run_frames = &FrameRuns<T>::template run<false>;
    info.run_physics_steps = &FrameRuns<T>::template run<true>;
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
