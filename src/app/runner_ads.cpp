#include "app/runner_ads.hpp"

#include <algorithm>

namespace zd {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

void only(ScenarioSession& s, const Json& j, const std::string& what, std::initializer_list<const char*> names) {
  if (!j.is_object()) s.error(what + " must be an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(names.begin(), names.end(), [&](const char* n) { return it.key() == n; }))
      s.error(what + ": unknown member " + quoted(it.key()));
}

std::string text(ScenarioSession& s, const Json& j, const std::string& what) {
  if (!j.is_string()) s.error(what + " must be a text");
  return j.get<std::string>();
}

std::vector<std::string> texts(ScenarioSession& s, const Json& j, const std::string& what) {
  if (!j.is_array()) s.error(what + " must be a list of texts");
  std::vector<std::string> out;
  for (const auto& e : j) out.push_back(text(s, e, what));
  return out;
}

// Without "android": true the phone is a desktop: no Android bridge.
std::optional<Phone> device_phone(ScenarioSession& s) {
  if (!s.scenario().contains("device")) return std::nullopt;
  const Json& d = s.scenario()["device"];
  only(s, d, "device", {"android", "installed", "schemes"});
  Phone phone;
  if (d.contains("installed")) phone.installed = texts(s, d["installed"], "device.installed");
  if (d.contains("schemes")) phone.schemes = texts(s, d["schemes"], "device.schemes");
  if (!d.contains("android")) return std::nullopt;
  if (!d["android"].is_boolean()) s.error("device.android must be true or false");
  if (!d["android"].get<bool>()) return std::nullopt;
  return phone;
}

void ad_step(ScenarioSession& s, const Json& v) {
  only(s, v, "ad", {"load", "close", "rewarded", "error", "reason"});
  const int kinds = static_cast<int>(v.contains("load")) + v.contains("close") + v.contains("error");
  if (kinds != 1) s.error("ad needs exactly one of \"load\", \"close\" and \"error\"");
  if (v.contains("rewarded") && !v.contains("close")) s.error("ad: \"rewarded\" belongs to \"close\"");
  if (v.contains("reason") && !v.contains("error")) s.error("ad: \"reason\" belongs to \"error\"");
  AdsSdk& sdk = s.engine().ads();
  if (v.contains("load")) {
    sdk.script_load(text(s, v["load"], "ad.load"));
  } else if (v.contains("close")) {
    const std::string placement = text(s, v["close"], "ad.close");
    if (!v.contains("rewarded") || !v["rewarded"].is_boolean()) s.error("ad.close needs \"rewarded\": true or false");
    sdk.script_close(placement, v["rewarded"].get<bool>());
  } else {
    const std::string placement = text(s, v["error"], "ad.error");
    if (!v.contains("reason")) s.error("ad.error needs a \"reason\"");
    sdk.script_error(placement, text(s, v["reason"], "ad.reason"));
  }
}

void check_list(ScenarioSession& s, const std::string& check, const Json& wanted, const std::vector<std::string>& found) {
  const Json f = found;
  if (!s.same(wanted, f)) s.fail(check, wanted, f);
}

void ads_check(ScenarioSession& s, const Json& v) {
  only(s, v, "expect.ads", {"configured", "prepared", "shown", "added", "removed", "listeners"});
  AdsSdk& sdk = s.engine().ads();
  // Every check starts the records afresh, also those it does not look at.
  const AdsRecord r = sdk.take_record();
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"configured", &r.configured}, {"prepared", &r.prepared}, {"shown", &r.shown}};
  for (const auto& [name, found] : lists) {
    if (!v.contains(name)) continue;
    texts(s, v[name], std::string("expect.ads.") + name);
    check_list(s, std::string("ads.") + name, v[name], *found);
  }
  const std::pair<const char*, int64_t> counts[] = {
      {"added", r.added}, {"removed", r.removed}, {"listeners", static_cast<int64_t>(sdk.listener_count())}};
  for (const auto& [name, found] : counts) {
    if (!v.contains(name)) continue;
    if (!v[name].is_number_integer() || v[name].get<int64_t>() < 0)
      s.error(std::string("expect.ads.") + name + " must be a whole number");
    if (v[name].get<int64_t>() != found) s.fail(std::string("ads.") + name, v[name], found);
  }
}

void opened_check(ScenarioSession& s, const Json& v) {
  texts(s, v, "expect.opened");
  check_list(s, "opened", v, s.engine().browser().take_opened());
}

Json intent_json(const StartedIntent& i) {
  const auto value = [](const std::optional<std::string>& o) { return o ? Json(*o) : Json(nullptr); };
  return {{"action", value(i.action)}, {"data", value(i.data)}, {"package", value(i.package)}};
}

// Each wanted entry compares only the members it gives; null checks that
// the member was not set.
void intents_check(ScenarioSession& s, const Json& v) {
  if (!v.is_array()) s.error("expect.intents must be a list of intents");
  for (const auto& w : v) {
    only(s, w, "expect.intents", {"action", "data", "package"});
    for (auto it = w.begin(); it != w.end(); ++it)
      if (!it.value().is_string() && !it.value().is_null())
        s.error("expect.intents." + it.key() + " must be a text or null");
  }
  Json found = Json::array();
  for (const auto& i : s.engine().android().take_started()) found.push_back(intent_json(i));
  bool ok = v.size() == found.size();
  for (size_t i = 0; ok && i < v.size(); ++i)
    for (auto it = v[i].begin(); ok && it != v[i].end(); ++it) ok = it.value() == found[i][it.key()];
  if (!ok) s.fail("intents", v, found);
}

}  // namespace

void add_ads_runner_steps(RunnerExtensions& ext) {
  ext.members.push_back("device");
  // Every engine of a scenario, also after a restart, gets a scripted SDK,
  // a recording browser and the scenario's phone.
  ext.configure.push_back([](ScenarioSession& s, PlatformParts& parts) {
    parts.ads = AdsSetup{AdsMode::Scripted, {}};
    parts.browser = BrowserSetup{BrowserSetup::Mode::Record, "xdg-open"};
    parts.phone = device_phone(s);
  });
  ext.steps["ad"] = ad_step;
  ext.expects["ads"] = ads_check;
  ext.expects["opened"] = opened_check;
  ext.expects["intents"] = intents_check;
}

}  // namespace zd
