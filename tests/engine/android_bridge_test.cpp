// The Android bridge: a desktop without Android, and the simulated phone
// that starts intents for its installed packages and handled schemes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/android_bridge.hpp"

namespace zd {
namespace {

// Runs the bridge the way game code does: create an intent, fill it by method name, and hand it to
// the current activity. The phone given to `SimulatedAndroid` holds installed packages and handled
// schemes, and these decide whether the activity starts; with no phone every call throws
// `AndroidError`. Started intents are kept until `take_started` empties the list, and `on_started`
// hears of them as well. Values cross the bridge as variants, so results go through `android_as`
// to get their expected type.
constexpr const char* kIntent = "android.content.Intent";

// The store link's way of starting an intent, step by step as the game does
// it; answers what the bridge threw, or "" when the activity started.
std::string start_store_intent(AndroidBridge& a, const char* action_field, const std::string& address,
                               const char* package) {
  try {
    // Objects on the Android side are known here only by handle, and each later step passes the
    // handle back.
    AndroidObject intent = a.create(kIntent);
    const auto action = android_as<std::string>(a.get_static(kIntent, action_field), action_field);
    a.call(intent, "setAction", {action});
    const auto uri = android_as<AndroidObject>(a.call_static("android.net.Uri", "parse", {address}), "parse");
    a.call(intent, "setData", {uri});
    // A null package leaves the intent open to any application that handles the scheme; a name
    // ties it to that one.
    if (package) a.call(intent, "setPackage", {std::string(package)});
    a.call(a.current_activity(), "startActivity", {intent});
    // Reached only if no step threw, so an empty answer means that the activity started.
    return "";
  } catch (const AndroidError& e) {
    return e.what();
  }
}

TEST(AndroidBridge, OnADesktopEveryCallFails) {
  // No phone at all, unlike Phone{}, which is a phone with nothing installed.
  SimulatedAndroid desktop(std::nullopt);
  AndroidBridge& a = desktop;
  EXPECT_FALSE(desktop.available());
  // Made by hand, since create throws here and could not supply an object to call.
  const AndroidObject some{kIntent, 1};
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"create", [&] { a.create(kIntent); }},
      {"get_static", [&] { a.get_static(kIntent, "ACTION_VIEW"); }},
      {"call_static", [&] { a.call_static("android.net.Uri", "parse", {std::string("myket://x")}); }},
      {"call", [&] { a.call(some, "setAction", {std::string("x")}); }},
      {"current_activity", [&] { a.current_activity(); }},
  };
  for (const auto& [name, call] : calls) EXPECT_THROW(call(), AndroidError) << name;
  EXPECT_TRUE(desktop.take_started().empty());
}

TEST(AndroidBridge, IntentFieldsHoldAndroidsOwnValues) {
  // The constants belong to the Intent class, so a phone without packages or schemes has them too.
  SimulatedAndroid a(Phone{});
  EXPECT_EQ(android_as<std::string>(a.get_static(kIntent, "ACTION_VIEW"), "VIEW"), "android.intent.action.VIEW");
  EXPECT_EQ(android_as<std::string>(a.get_static(kIntent, "ACTION_EDIT"), "EDIT"), "android.intent.action.EDIT");
  EXPECT_THROW(a.get_static(kIntent, "ACTION_NOPE"), AndroidError);
  EXPECT_THROW(a.get_static("com.example.Missing", "X"), AndroidError);
}

TEST(AndroidBridge, AnIntentStartsOnlyWhenThePhoneHasAnApplicationForIt) {
  const std::string bazaar = "bazaar://details?id=com.vesktar.Zolmandrive";
  const std::string myket = "myket://comment?id=com.vesktar.Zolmandrive";
  struct Case {
    const char* what;
    Phone phone;
    const char* field;
    std::string address;
    const char* package;
    bool starts;
  };
  // Each phone lists packages first and schemes second. With a package named, only the installed
  // packages count: the second case fails although the scheme is handled. With none named, only
  // the scheme counts, so the fourth case fails although a store is installed, and an address
  // without a scheme matches nothing.
  const std::vector<Case> cases = {
      {"restricted, package installed", {{"com.farsitel.bazaar"}, {}}, "ACTION_EDIT", bazaar, "com.farsitel.bazaar", true},
      {"restricted, package missing", {{"ir.mservices.market"}, {"bazaar"}}, "ACTION_EDIT", bazaar,
       "com.farsitel.bazaar", false},
      {"unrestricted, scheme handled", {{}, {"myket"}}, "ACTION_VIEW", myket, nullptr, true},
      {"unrestricted, scheme not handled", {{"com.farsitel.bazaar"}, {"bazaar"}}, "ACTION_VIEW", myket, nullptr, false},
      {"unrestricted, no scheme at all", {{}, {"myket"}}, "ACTION_VIEW", "comment?id=1", nullptr, false},
  };
  for (const auto& c : cases) {
    SimulatedAndroid a(c.phone);
    const std::string failure = start_store_intent(a, c.field, c.address, c.package);
    // Taken whether or not the start worked, to show that a failed start leaves nothing behind.
    const auto started = a.take_started();
    if (c.starts) {
      EXPECT_EQ(failure, "") << c.what;
      // Stops here on a wrong count, as started[0] below would read past an empty list.
      ASSERT_EQ(started.size(), 1u) << c.what;
      EXPECT_EQ(started[0].action,
                std::string(c.field) == "ACTION_EDIT" ? "android.intent.action.EDIT" : "android.intent.action.VIEW");
      EXPECT_EQ(started[0].data, c.address) << c.what;
      EXPECT_EQ(started[0].package, c.package ? std::optional<std::string>(c.package) : std::nullopt) << c.what;
    } else {
      // Checks for the one expected exception by name, so that a mistake in an earlier step can't
      // pass as a missing application.
      EXPECT_NE(failure.find("ActivityNotFoundException"), std::string::npos) << c.what << ": " << failure;
      EXPECT_TRUE(started.empty()) << c.what;
    }
  }
}

TEST(AndroidBridge, StartedIntentsAreTakenOnce) {
  SimulatedAndroid a(Phone{{}, {"myket"}});
  EXPECT_EQ(start_store_intent(a, "ACTION_VIEW", "myket://a", nullptr), "");
  EXPECT_EQ(start_store_intent(a, "ACTION_VIEW", "myket://b", nullptr), "");
  // Both starts come out of one take, in the order in which they were made.
  const auto started = a.take_started();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].data, "myket://a");
  EXPECT_EQ(started[1].data, "myket://b");
  EXPECT_TRUE(a.take_started().empty());
}

TEST(AndroidBridge, AWatcherHearsOfStartedIntentsOnly) {
  SimulatedAndroid a(Phone{{}, {"myket"}});
  std::vector<std::string> heard;
  a.on_started = [&](const StartedIntent& i) { heard.push_back(i.data.value_or("")); };
  EXPECT_EQ(start_store_intent(a, "ACTION_VIEW", "myket://a", nullptr), "");
  EXPECT_NE(start_store_intent(a, "ACTION_VIEW", "bazaar://b", nullptr), "");
  EXPECT_EQ(heard, std::vector<std::string>{"myket://a"});
  // The watcher only listens; the started intent remains there to be taken.
  EXPECT_EQ(a.take_started().size(), 1u);
}

TEST(AndroidBridge, IntentSettersAnswerTheIntentAndGettersReadBack) {
  SimulatedAndroid phone(Phone{});
  AndroidBridge& a = phone;
  const AndroidObject intent = a.create(kIntent);
  // The setter answers the same object it was called on, which allows chained calls as in Java.
  EXPECT_EQ(android_as<AndroidObject>(a.call(intent, "setPackage", {std::string("p")}), "setPackage"), intent);
  EXPECT_EQ(android_as<std::string>(a.call(intent, "getPackage"), "getPackage"), "p");
  // A field never set reads back as the empty alternative, the bridge's form of null.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.call(intent, "getAction")));
  // Passing null clears a field that was set before.
  a.call(intent, "setPackage", {std::monostate{}});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.call(intent, "getPackage")));

  const auto uri = android_as<AndroidObject>(a.call_static("android.net.Uri", "parse", {std::string("myket://c?id=1")}), "parse");
  EXPECT_EQ(android_as<std::string>(a.call(uri, "getScheme"), "getScheme"), "myket");
  // The constructor can also take the action and the Uri directly, in place of the two setters.
  const AndroidObject with_data = a.create(kIntent, {std::string("A"), uri});
  EXPECT_EQ(android_as<AndroidObject>(a.call(with_data, "getData"), "getData"), uri);
  EXPECT_EQ(android_as<std::string>(a.call(with_data, "getAction"), "getAction"), "A");
}

TEST(AndroidBridge, MisuseFailsAsTheRuntimeWould) {
  // The phone has a package and a scheme, so the failures below come from the misuse and not from
  // a missing application.
  SimulatedAndroid phone(Phone{{"com.farsitel.bazaar"}, {"myket"}});
  AndroidBridge& a = phone;
  const AndroidObject intent = a.create(kIntent);
  const AndroidObject activity = a.current_activity();
  // The class name is a real one, but no object with this number was created.
  const AndroidObject gone{kIntent, 9999};
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"unknown class", [&] { a.create("com.example.Nothing"); }},
      {"Uri has no constructor", [&] { a.create("android.net.Uri"); }},
      {"unknown method", [&] { a.call(intent, "launch"); }},
      {"wrong argument kind", [&] { a.call(intent, "setAction", {int32_t{3}}); }},
      {"setData wants a Uri", [&] { a.call(intent, "setData", {std::string("myket://x")}); }},
      {"parse wants a text", [&] { a.call_static("android.net.Uri", "parse", {}); }},
      {"startActivity wants an intent", [&] { a.call(activity, "startActivity", {std::string("x")}); }},
      {"object that does not exist", [&] { a.call(gone, "getAction"); }},
      {"no object at all", [&] { a.call(AndroidObject{}, "getAction"); }},
      {"intent with nothing to start", [&] { a.call(activity, "startActivity", {intent}); }},
  };
  // The calls share one intent and run in order. The failed setters leave it without action and
  // data, which the last case depends on.
  for (const auto& [name, call] : calls) EXPECT_THROW(call(), AndroidError) << name;
  EXPECT_TRUE(phone.take_started().empty());
  // The answer is compared with the handle taken at the start, after all the failed calls.
  EXPECT_EQ(a.current_activity(), activity) << "one activity for the run";
}

}  // namespace
}  // namespace zd
