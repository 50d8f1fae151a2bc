/*
 * Opens the game's page in the store app chosen by whereRateing. link_for turns the choice into an
 * action, an address and an optional package, and start_link builds an Android intent from them
 * through the bridge and starts it. getRateToGame joins the two and handles an AndroidError from
 * the bridge calls.
 */
#include "garage/intentmyket.hpp"

#include <optional>
#include <string>

#include "platform/android.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

constexpr const char* intent_class = "android.content.Intent";

struct StoreLink {
  const char* action_field;
  const char* address;
  // When set, the intent is limited to the app with this package; when empty, Android resolves it
  // by action and address.
  std::optional<std::string> package;
};

std::optional<StoreLink> link_for(whereRate where) {
  switch (where) {
    case whereRate::bazar:
      return StoreLink{"ACTION_EDIT", "bazaar://details?id=com.vesktar.Zolmandrive", "com.farsitel.bazaar"};
    case whereRate::myket:
      return StoreLink{"ACTION_VIEW", "myket://comment?id=com.vesktar.Zolmandrive", std::nullopt};
  }
  // Reached by a value outside the two enumerators, for example 2; the caller then does nothing.
  return std::nullopt;
}

void start_link(AndroidBridge& android, const StoreLink& link) {
  const AndroidObject intent = android.create(intent_class);
  // action_field is the name of a static field of Intent, so the action string itself is read at
  // run time.
  const auto action = android_as<std::string>(android.get_static(intent_class, link.action_field), link.action_field);
  android.call(intent, "setAction", {action});
  const auto uri = android_as<AndroidObject>(
      android.call_static("android.net.Uri", "parse", {std::string(link.address)}), "android.net.Uri.parse");
  android.call(intent, "setData", {uri});
  if (link.package) android.call(intent, "setPackage", {*link.package});
  // The last step, so an error in an earlier one leaves nothing started.
  android.call(android.current_activity(), "startActivity", {intent});
}

}  // namespace

void intentmyket::describe(TypeBuilder<intentmyket>& t) {
  t.summary("The rating link: starts the Bazaar or the Myket app on the game's page through an Android intent. Without the app (or without Android) it logs one line and leaves the game as it was.");
  t.field("whereRateing", &intentmyket::whereRateing);
  t.op("getRateToGame", &intentmyket::getRateToGame);
}

void intentmyket::getRateToGame() {
  const std::optional<StoreLink> link = link_for(whereRateing);
  if (!link) return;
  try {
    start_link(services().android(), *link);
  } catch (const AndroidError&) {
    services().log().info("bazaar or myket nasb nist!");
  }
}

}  // namespace zd
