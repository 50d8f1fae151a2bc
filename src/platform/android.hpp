#pragma once
// The bridge to the Android runtime: objects of named Android classes, their
// static fields and methods, and the game's own activity. Every failure (a
// class, field or method that does not exist, an activity that cannot be
// started, no Android at all) is thrown as AndroidError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zd {

class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A handle to an object on the Android side; it stays valid for the run.
struct AndroidObject {
  std::string class_name;
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const AndroidObject&, const AndroidObject&) = default;
};

// What crosses the bridge: nothing (void, null), a boolean, an int, a string
// or an object.
using AndroidValue = std::variant<std::monostate, bool, int32_t, std::string, AndroidObject>;
using AndroidArgs = std::vector<AndroidValue>;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual AndroidObject create(std::string_view class_name, const AndroidArgs& args = {}) = 0;
  virtual AndroidValue get_static(std::string_view class_name, std::string_view field) = 0;
  virtual AndroidValue call_static(std::string_view class_name, std::string_view method,
                                   const AndroidArgs& args = {}) = 0;
  virtual AndroidValue call(const AndroidObject& target, std::string_view method, const AndroidArgs& args = {}) = 0;
  // The activity the game runs in ("startActivity" starts an intent).
  virtual AndroidObject current_activity() = 0;
};

// A value of the expected kind, or AndroidError naming what came instead.
template <class T>
T android_as(const AndroidValue& v, std::string_view what) {
  if (const T* t = std::get_if<T>(&v)) return *t;
  throw AndroidError(std::string(what) + " did not answer the expected kind of value");
}

}  // namespace zd
