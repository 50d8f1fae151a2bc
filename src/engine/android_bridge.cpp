/*
 * Imitates the small part of Android's Java world needed to build an intent and start an activity
 * with it. Objects live in objects_ under a number, and callers hold handles of class name and
 * number, which object_of turns back into the stored object. An intent comes from create, a Uri
 * from the static parse and the activity from current_activity; call then picks the methods by the
 * stored class. startActivity checks the intent against the simulated phone's installed packages
 * and schemes, and either records the start or throws. Failures are AndroidErrors, most of them
 * worded like the Java exceptions.
 */
#include "engine/android_bridge.hpp"

#include <algorithm>

namespace zd {

namespace {

constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kUri = "android.net.Uri";
constexpr std::string_view kActivity = "android.app.Activity";

struct StaticField {
  std::string_view name;
  AndroidValue value;
};
const StaticField kIntentFields[] = {
    {"ACTION_VIEW", std::string("android.intent.action.VIEW")},
    {"ACTION_EDIT", std::string("android.intent.action.EDIT")},
    {"FLAG_ACTIVITY_NEW_TASK", int32_t{0x10000000}},
};

bool is_text(const AndroidValue& v) { return std::holds_alternative<std::string>(v); }
bool is_null(const AndroidValue& v) { return std::holds_alternative<std::monostate>(v); }
bool is_object_of(const AndroidValue& v, std::string_view class_name) {
  const auto* o = std::get_if<AndroidObject>(&v);
  return o && o->class_name == class_name;
}
// The caller must already have checked that the value is text or null; std::get throws on anything
// else.
std::optional<std::string> text_or_null(const AndroidValue& v) {
  if (is_null(v)) return std::nullopt;
  return std::get<std::string>(v);
}

// Marked noreturn, as is no_method, so that functions answering a value can end in a call to it
// without a return.
[[noreturn]] void no_class(std::string_view name) {
  throw AndroidError("java.lang.ClassNotFoundException: " + std::string(name));
}
[[noreturn]] void no_method(std::string_view class_name, std::string_view method) {
  throw AndroidError("java.lang.NoSuchMethodError: no method " + std::string(method) +
                     " with these arguments in class " + std::string(class_name));
}

// The scheme of an address: what comes before its first ':', when that is
// a scheme at all ("bazaar" of "bazaar://details?id=...").
std::optional<std::string> scheme_of(const std::string& uri) {
  const auto colon = uri.find(':');
  // No colon, or nothing before it, means no scheme: "details" and ":details" both give none. So
  // does "my app:x", because of the space.
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  const std::string s = uri.substr(0, colon);
  const auto ok = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
  };
  if (!std::all_of(s.begin(), s.end(), ok)) return std::nullopt;
  return s;
}

}  // namespace

// A null phone_ stands for a platform without the bridge. The operations that create, read or call
// check this before looking at their arguments, so there even an unknown class name gives this
// error.
void SimulatedAndroid::require_phone() const {
  if (!phone_) throw AndroidError("the Android bridge is not available on this platform");
}

AndroidObject SimulatedAndroid::add(std::string class_name, Object o) {
  const uint64_t id = next_id_++;
  // Copied, not moved, because the handle returned below needs the name as well.
  o.class_name = class_name;
  objects_.emplace(id, std::move(o));
  return {std::move(class_name), id};
}

// The method name serves the error text alone. An empty handle and a number with no stored object
// end in the same error.
SimulatedAndroid::Object& SimulatedAndroid::object_of(const AndroidObject& handle, std::string_view method) {
  auto it = objects_.find(handle.id);
  if (!handle || it == objects_.end())
    throw AndroidError("java.lang.NullPointerException: " + std::string(method) + " called on no object");
  return it->second;
}

AndroidObject SimulatedAndroid::create(std::string_view class_name, const AndroidArgs& args) {
  require_phone();
  if (class_name == kIntent) {
    Object o;
    // Accepts no arguments, an action, or an action and a Uri, where either may be null. The sizes
    // are tested first so that args[0] and args[1] are read only when present.
    if (args.size() > 2 || (!args.empty() && !is_text(args[0]) && !is_null(args[0])) ||
        (args.size() == 2 && !is_object_of(args[1], kUri) && !is_null(args[1])))
      no_method(class_name, "<init>");
    if (!args.empty()) o.intent.action = text_or_null(args[0]);
    // The intent keeps the Uri's number, not its text; the text is looked up when the intent is
    // described or started.
    if (args.size() == 2 && !is_null(args[1])) o.intent.data = std::get<AndroidObject>(args[1]).id;
    return add(std::string(kIntent), std::move(o));
  }
  // These classes are known but not built by a constructor, so the error differs from that for an
  // unknown class.
  if (class_name == kUri || class_name == kActivity)
    throw AndroidError("java.lang.InstantiationException: " + std::string(class_name));
  no_class(class_name);
}

AndroidValue SimulatedAndroid::get_static(std::string_view class_name, std::string_view field) {
  require_phone();
  if (class_name == kIntent) {
    for (const auto& f : kIntentFields)
      if (f.name == field) return f.value;
    throw AndroidError("java.lang.NoSuchFieldError: no static field " + std::string(field) + " in class " +
                       std::string(class_name));
  }
  // A known class without the field and an unknown class are told apart, as in create.
  if (class_name == kUri || class_name == kActivity)
    throw AndroidError("java.lang.NoSuchFieldError: no static field " + std::string(field) + " in class " +
                       std::string(class_name));
  no_class(class_name);
}

AndroidValue SimulatedAndroid::call_static(std::string_view class_name, std::string_view method,
                                           const AndroidArgs& args) {
  require_phone();
  if (class_name == kUri) {
    // Any text is accepted and kept unchanged. Whether it has a usable scheme is decided later by
    // scheme_of.
    if (method == "parse" && args.size() == 1 && is_text(args[0])) {
      Object o;
      o.uri = std::get<std::string>(args[0]);
      return add(std::string(kUri), std::move(o));
    }
    no_method(class_name, method);
  }
  if (class_name == kIntent || class_name == kActivity) no_method(class_name, method);
  no_class(class_name);
}

AndroidObject SimulatedAndroid::current_activity() {
  require_phone();
  // Made on first request and kept, so later calls return a handle to the same activity.
  if (!activity_) activity_ = add(std::string(kActivity), {});
  return *activity_;
}

AndroidValue SimulatedAndroid::call(const AndroidObject& target, std::string_view method, const AndroidArgs& args) {
  require_phone();
  Object& o = object_of(target, method);
  if (o.class_name == kIntent) return call_intent(target, o, method, args);
  if (o.class_name == kUri) return call_uri(o, method, args);
  // What is neither an intent nor a Uri is the activity here, since add is called for just these
  // three classes. The empty value returned stands for a method without a result.
  if (method == "startActivity" && args.size() == 1 && is_object_of(args[0], kIntent)) {
    start_activity(args);
    return {};
  }
  no_method(o.class_name, method);
}

AndroidValue SimulatedAndroid::call_intent(const AndroidObject& self, Object& o, std::string_view method,
                                           const AndroidArgs& args) {
  Intent& in = o.intent;
  // Null is a valid argument for the text setters and clears the field: after setPackage with
  // null, starting the intent goes by its address's scheme again.
  const bool one_text = args.size() == 1 && (is_text(args[0]) || is_null(args[0]));
  // The setters answer the intent itself, as Android's do.
  if (method == "setAction" && one_text) {
    in.action = text_or_null(args[0]);
    return self;
  }
  if (method == "setPackage" && one_text) {
    in.package = text_or_null(args[0]);
    return self;
  }
  if (method == "setData" && args.size() == 1 && (is_object_of(args[0], kUri) || is_null(args[0]))) {
    in.data = is_null(args[0]) ? std::nullopt : std::optional(std::get<AndroidObject>(args[0]).id);
    return self;
  }
  // Flags are accepted so that the call succeeds, but they are not stored and have no influence on
  // start_activity.
  if ((method == "addFlags" || method == "setFlags") && args.size() == 1 &&
      std::holds_alternative<int32_t>(args[0]))
    return self;
  // Getters answer an empty value for a field that is not set. A getter called with arguments,
  // like an unknown name, falls through to the error below.
  if (args.empty()) {
    if (method == "getAction") return in.action ? AndroidValue(*in.action) : AndroidValue{};
    if (method == "getPackage") return in.package ? AndroidValue(*in.package) : AndroidValue{};
    // The handle is rebuilt from the stored number, so it names the same Uri object that was set.
    if (method == "getData") return in.data ? AndroidValue(AndroidObject{std::string(kUri), *in.data}) : AndroidValue{};
  }
  no_method(kIntent, method);
}

AndroidValue SimulatedAndroid::call_uri(const Object& o, std::string_view method, const AndroidArgs& args) {
  if (args.empty() && method == "toString") return o.uri;
  if (args.empty() && method == "getScheme") {
    const auto s = scheme_of(o.uri);
    return s ? AndroidValue(*s) : AndroidValue{};
  }
  no_method(kUri, method);
}

// Unset fields are left out: an intent with just the package "a.b" reads "Intent { pkg=a.b }".
std::string SimulatedAndroid::describe(const Intent& in) const {
  std::string s = "Intent {";
  if (in.action) s += " act=" + *in.action;
  if (in.data) s += " dat=" + objects_.at(*in.data).uri;
  if (in.package) s += " pkg=" + *in.package;
  return s + " }";
}

void SimulatedAndroid::start_activity(const AndroidArgs& args) {
  const Object& o = object_of(std::get<AndroidObject>(args[0]), "startActivity");
  const Intent& in = o.intent;
  // The text is copied now, so the record of this start stands on its own, apart from the Uri
  // object.
  const std::optional<std::string> data = in.data ? std::optional(objects_.at(*in.data).uri) : std::nullopt;
  const auto has = [](const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };
  bool handled = false;
  if (in.package) {
    handled = has(phone_->installed, *in.package);
  } else if (data) {
    const auto scheme = scheme_of(*data);
    handled = scheme && has(phone_->schemes, *scheme);
  }
  if (!handled)
    throw AndroidError("android.content.ActivityNotFoundException: No Activity found to handle " + describe(in));
  // Reached only by a handled intent, as the throw above leaves no record and calls nobody. The
  // record is added first, because on_started is given that stored entry.
  started_.push_back({in.action, data, in.package});
  if (on_started) on_started(started_.back());
}

}  // namespace zd
