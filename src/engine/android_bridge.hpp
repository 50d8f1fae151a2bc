#pragma once
// The Android bridge of a desktop (none: every call fails) or of a simulated
// phone. The phone knows the few Android classes the game uses:
// "android.content.Intent" (with Android's own values in its ACTION_VIEW and
// ACTION_EDIT fields), "android.net.Uri" and the game's activity, which
// starts an intent when the phone has an application for it: the package an
// intent is restricted to, or else the scheme of its data address.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/android.hpp"

namespace zd {

struct Phone {
  std::vector<std::string> installed;  // application packages
  std::vector<std::string> schemes;    // data schemes some application handles
};

// An activity the game started, for the scenario's `intents` check.
struct StartedIntent {
  std::optional<std::string> action;
  std::optional<std::string> data;
  std::optional<std::string> package;
};

class SimulatedAndroid final : public AndroidBridge {
 public:
  // Without a phone the bridge is unavailable.
  explicit SimulatedAndroid(std::optional<Phone> phone) : phone_(std::move(phone)) {}

  AndroidObject create(std::string_view class_name, const AndroidArgs& args) override;
  AndroidValue get_static(std::string_view class_name, std::string_view field) override;
  AndroidValue call_static(std::string_view class_name, std::string_view method, const AndroidArgs& args) override;
  AndroidValue call(const AndroidObject& target, std::string_view method, const AndroidArgs& args) override;
  AndroidObject current_activity() override;

  bool available() const { return phone_.has_value(); }
  std::vector<StartedIntent> take_started() { return std::exchange(started_, {}); }
  // Told of every activity started, so a front end can show it.
  std::function<void(const StartedIntent&)> on_started;

 private:
  struct Intent {
    std::optional<std::string> action;
    std::optional<uint64_t> data;  // a Uri object
    std::optional<std::string> package;
  };
  struct Object {
    std::string class_name;
    Intent intent;    // android.content.Intent
    std::string uri;  // android.net.Uri
  };

  void require_phone() const;
  Object& object_of(const AndroidObject& handle, std::string_view method);
  AndroidObject add(std::string class_name, Object o);
  AndroidValue call_intent(const AndroidObject& self, Object& o, std::string_view method, const AndroidArgs& args);
  AndroidValue call_uri(const Object& o, std::string_view method, const AndroidArgs& args);
  void start_activity(const AndroidArgs& args);
  std::string describe(const Intent& intent) const;

  std::optional<Phone> phone_;
  std::map<uint64_t, Object> objects_;
  uint64_t next_id_ = 1;
  std::optional<AndroidObject> activity_;
  std::vector<StartedIntent> started_;
};

}  // namespace zd
