#pragma once
// One reader for every value a scenario gives a step, a check or a member:
// each error it raises names the file, the step and the member path
// ("call.args", "expect.slider.bar.value"), and objects refuse members that
// their handler does not know.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data_limits.hpp"
#include "engine/json_limits.hpp"
#include "platform/math.hpp"
#include "platform/registry.hpp"

namespace zd {

// Where an argument's errors go: the session playing the scenario, or a
// check that reads the scenario without playing it. Either way the message
// gains the file and the step.
class ArgSite {
 public:
  [[noreturn]] virtual void error(const std::string& message) const = 0;

 protected:
  ~ArgSite() = default;
};

class Arg {
 public:
  Arg(const ArgSite& site, const OrderedJson& value, std::string path) : s_(&site), v_(&value), path_(std::move(path)) {}

  const OrderedJson& raw() const { return *v_; }
  // The value as engine code takes it (references, field values, arguments).
  Json json() const { return Json(*v_); }
  const std::string& path() const { return path_; }

  std::string text() const;
  // A finite number.
  double number() const;
  // A finite number, 0 or more.
  double non_negative() const;
  int64_t integer() const;
  int32_t int32() const;
  bool boolean() const;
  std::vector<std::string> texts() const;
  Vec2 vec2() const;
  Vec3 vec3() const;

  // Requires an object whose members all come from `allowed`; the error for
  // another names it and suggests the closest known one.
  const Arg& object(std::initializer_list<std::string_view> allowed) const;
  const Arg& object(const std::vector<std::string>& allowed) const;
  // Requires an object (any members) or a list.
  const Arg& map() const;
  const Arg& list() const;
  bool has(std::string_view member) const;
  // A member that must be there.
  Arg operator[](std::string_view member) const;
  std::optional<Arg> get(std::string_view member) const;
  // Members in the order written, and items of a list.
  template <class F>
  void each_member(F&& f) const {
    map();
    for (auto it = v_->begin(); it != v_->end(); ++it) f(it.key(), Arg(*s_, it.value(), path_ + "." + it.key()));
  }
  template <class F>
  void each_item(F&& f) const {
    list();
    for (size_t i = 0; i < v_->size(); ++i) f(Arg(*s_, (*v_)[i], path_ + "[" + std::to_string(i) + "]"));
  }

  [[noreturn]] void error(const std::string& message) const;

 private:
  [[noreturn]] void expected(const char* what) const;
  const ArgSite* s_;
  const OrderedJson* v_;
  std::string path_;
};

// The known name closest to `name` by edit distance, when it is close enough
// to be a likely typo.
std::optional<std::string> closest_name(std::string_view name, const std::vector<std::string>& known);
// " (did you mean \"x\"?)" or nothing.
std::string did_you_mean(std::string_view name, const std::vector<std::string>& known);
// A JSON value for a message, cut as quoted_name cuts a name.
std::string shown_json(const OrderedJson& j);

}  // namespace zd
