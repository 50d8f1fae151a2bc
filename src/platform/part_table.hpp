#pragma once
// The object parts that scene data can name. Each part type registers once
// with its member name ("rect", "collider"), a reader that turns the member's
// JSON into the part, and optionally what the runner's checks read back:
//
//   struct Wheel { static constexpr const char* part_name = "wheel"; float radius = 0.3f; };
//   Wheel read_wheel(const Json& j, PartContext&) {
//     PartReader p(j, Wheel::part_name, {"radius"});
//     return Wheel{p.get<float>("radius", 0.3f)};
//   }
//   table.add<Wheel>(read_wheel);
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/part.hpp"
#include "platform/registry.hpp"

namespace zd {

class AudioOutput;

// What a reader may need from the scene it is read into.
class PartContext {
 public:
  virtual ~PartContext() = default;
  // Throws DataError when the scene has no material of that name.
  virtual MaterialRef material(const std::string& name) = 0;
  virtual AudioOutput* audio_output() = 0;
};

// A bad value of one member of a part, so a checker can point at it.
class MemberError : public DataError {
 public:
  MemberError(const std::string& message, std::string member) : DataError(message), member_(std::move(member)) {}
  const std::string& member() const { return member_; }

 private:
  std::string member_;
};

// Reads the members of one part description. Errors are DataErrors naming
// the part and member ("collider.shape: unknown shape ..."); the builder
// adds the file and object.
class PartReader {
 public:
  PartReader(const Json& j, const char* part, std::initializer_list<std::string_view> allowed);
  template <class T>
  T get(const char* member, T fallback) const {
    const auto it = j_.find(member);
    if (it == j_.end()) return fallback;
    T v = fallback;
    NoReferences none;
    try {
      Codec<T>::decode(*it, v, none);
    } catch (const DataError& e) {
      fail(member, e.what());
    }
    return v;
  }
  const Json* raw(const char* member) const {
    const auto it = j_.find(member);
    return it == j_.end() ? nullptr : &*it;
  }
  [[noreturn]] void fail(const char* member, const std::string& message) const;

 private:
  const Json& j_;
  const char* part_;
};

struct PartType {
  std::string name;
  size_t id = 0;
  std::function<void(const Json&, PartSlots&, PartContext&)> read;
  // The part's state as the runner's checks compare it; empty when the part
  // has no such check.
  std::function<Json(const void*)> state;
};

class PartTable {
 public:
  // Refuses a name or a part type registered before.
  template <class P>
  void add(P (*read)(const Json&, PartContext&), Json (*state)(const P&) = nullptr) {
    PartType t;
    t.name = P::part_name;
    t.id = part_id<P>();
    t.read = [read](const Json& j, PartSlots& slots, PartContext& ctx) { slots.emplace<P>(read(j, ctx)); };
    if (state) t.state = [state](const void* p) { return state(*static_cast<const P*>(p)); };
    insert(std::move(t));
  }
  const PartType* find(std::string_view name) const;
  const std::vector<PartType>& types() const { return types_; }

 private:
  void insert(PartType t);
  std::vector<PartType> types_;
};

}  // namespace zd
