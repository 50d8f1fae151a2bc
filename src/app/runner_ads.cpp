// The advertising SDK, the browser and the Android bridge as a scenario
// scripts and checks them.
#include "app/runner_common.hpp"

namespace zd {

namespace {

// Without "android": true the phone is a desktop: no Android bridge.
std::optional<Phone> device_phone(const Arg& d) {
  d.object({"android", "installed", "schemes"});
  Phone phone;
  if (auto i = d.get("installed")) phone.installed = i->texts();
  if (auto sc = d.get("schemes")) phone.schemes = sc->texts();
  auto android = d.get("android");
  // "installed" and "schemes" are read before this, so their values are gone through even when the
  // answer is a desktop. "android": false means the same as leaving it out.
  if (!android || !android->boolean()) return std::nullopt;
  return phone;
}

// Turns one step into one call on the engine's SDK. Which members may stand together is checked
// first, then the kind present picks the call.
void ad_step(ScenarioSession& s, const Arg& a) {
  a.object({"load", "close", "rewarded", "error", "reason"});
  // Each has() adds 0 or 1: "load" with "close" makes 2 and an empty step 0, and both are refused.
  const int kinds = static_cast<int>(a.has("load")) + a.has("close") + a.has("error");
  if (kinds != 1) a.error("needs exactly one of \"load\", \"close\" and \"error\"");
  if (a.has("rewarded") && !a.has("close")) a.error("\"rewarded\" belongs to \"close\"");
  if (a.has("reason") && !a.has("error")) a.error("\"reason\" belongs to \"error\"");
  AdsSdk& sdk = s.engine().ads();
  if (auto load = a.get("load")) {
    sdk.script_load(load->text());
  } else if (auto close = a.get("close")) {
    const std::string placement = close->text();
    if (!a.has("rewarded")) a.error("\"close\" needs \"rewarded\": true or false");
    sdk.script_close(placement, a["rewarded"].boolean());
  } else {
    const std::string placement = a["error"].text();
    if (!a.has("reason")) a.error("\"error\" needs a \"reason\"");
    sdk.script_error(placement, a["reason"].text());
  }
}

// The result of texts() is dropped: the call has the wanted value read as a list of texts before
// it is compared as JSON.
void check_list(ScenarioSession& s, const std::string& check, const Arg& wanted, const std::vector<std::string>& found) {
  wanted.texts();
  const Json f = found;
  if (!s.same(wanted.json(), f)) s.fail(check, wanted.json(), f);
}

// Takes the record once, then looks up each member the scenario wrote, first among the lists, then
// among the counts. Members left out are not compared.
void ads_check(ScenarioSession& s, const Arg& a) {
  a.object({"configured", "prepared", "shown", "added", "removed", "listeners"});
  AdsSdk& sdk = s.engine().ads();
  // Every check starts the records afresh, also those it does not look at.
  const AdsRecord r = sdk.take_record();
  // These point into r, so r has to stay alive until each_member is done.
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"configured", &r.configured}, {"prepared", &r.prepared}, {"shown", &r.shown}};
  // "added" and "removed" come from the record taken above, while "listeners" is asked of the SDK
  // itself at the time of the check.
  const std::pair<const char*, int64_t> counts[] = {
      {"added", r.added}, {"removed", r.removed}, {"listeners", static_cast<int64_t>(sdk.listener_count())}};
  // In the order written, as every check reports.
  a.each_member([&](const std::string& name, const Arg& want) {
    // The return ends only this member's visit; each_member goes on with the next one.
    for (const auto& [n, found] : lists)
      if (name == n) return check_list(s, std::string("ads.") + n, want, *found);
    for (const auto& [n, found] : counts)
      if (name == n) {
        // Zero is a fair wish: "added": 0 checks that the record counts no added listener.
        const int64_t w = want.integer();
        if (w < 0) want.error("must be a whole number from 0 up");
        if (w != found) s.fail(std::string("ads.") + n, w, found);
      }
  });
}

// All three keys are present, null where unset, so intents_check can look up whichever one an
// entry names, and an unset member differs from an empty text.
Json intent_json(const StartedIntent& i) {
  const auto value = [](const std::optional<std::string>& o) { return o ? Json(*o) : Json(nullptr); };
  return {{"action", value(i.action)}, {"data", value(i.data)}, {"package", value(i.package)}};
}

// Each wanted entry compares only the members it gives; null checks that
// the member was not set.
void intents_check(ScenarioSession& s, const Arg& a) {
  // The shape of the wanted entries is gone through before the started intents are taken.
  a.each_item([](const Arg& w) {
    w.object({"action", "data", "package"});
    w.each_member([](const std::string&, const Arg& m) {
      if (!m.raw().is_null()) m.text();
    });
  });
  const Json want = a.json();
  Json found = Json::array();
  for (const auto& i : s.engine().android().take_started()) found.push_back(intent_json(i));
  // Entries are paired by position and the lengths must agree, so an empty list passes only when
  // nothing was started. The length test also keeps found[i] in range, as a mismatch stops the
  // loops before they begin. Wanting {"action": "A"} accepts an intent with action "A" whatever
  // its data and package.
  bool ok = want.size() == found.size();
  for (size_t i = 0; ok && i < want.size(); ++i)
    for (auto it = want[i].begin(); ok && it != want[i].end(); ++it) ok = it.value() == found[i][it.key()];
  if (!ok) s.fail("intents", want, found);
}

}  // namespace

// Registers the vocabulary of this area: the "device" member, the set-up of each engine, the "ad"
// step and three checks.
void add_ads_runner_steps(Vocabulary& v) {
  // The phone built here is thrown away; the call only goes through the member's values. The one
  // an engine uses is built anew in configure below.
  v.member("device", "{\"android\": BOOL, \"installed\": [PACKAGE], \"schemes\": [SCHEME]}",
           "the simulated phone; without \"android\": true there is no Android bridge", MemberPhase::Platform,
           [](ScenarioSession&, const Arg& a) { device_phone(a); });
  // Every engine of a scenario, also after a restart, gets a scripted SDK,
  // a recording browser and the scenario's phone.
  v.configure([](ScenarioSession& s, PlatformParts& parts) {
    parts.ads = AdsSetup{AdsMode::Scripted, {}};
    parts.browser = BrowserSetup{BrowserSetup::Mode::Record, "xdg-open"};
    // Without a "device" member parts.phone stays as it came.
    if (auto d = s.member("device")) parts.phone = device_phone(*d);
  });
  v.step("ad", "{\"load\": P} or {\"close\": P, \"rewarded\": BOOL} or {\"error\": P, \"reason\": TEXT}",
         "the advertising SDK produces an event, delivered at the next frame", ad_step);
  v.check("ads", "{\"configured\", \"prepared\", \"shown\": [ID], \"added\", \"removed\", \"listeners\": N}",
          "the SDK calls since the previous ads check", ads_check);
  // Shares check_list with the ads lists, so a failure here also shows the wanted and the found
  // list whole.
  v.check("opened", "[\"URL\"]", "web addresses opened in the browser since the previous check",
          [](ScenarioSession& s, const Arg& a) { check_list(s, "opened", a, s.engine().browser().take_opened()); });
  v.check("intents", "[{\"action\", \"data\", \"package\"}]", "Android activities started since the previous check",
          intents_check);
}

}  // namespace zd
