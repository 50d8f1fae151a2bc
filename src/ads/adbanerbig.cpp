/*
 * Fills empty identifiers on creation, then configures the SDK, requests the interstitial and adds
 * a listener on start. Showing is a separate request that relies on that preparation.
 */
#include "ads/adbanerbig.hpp"

#include "ads/ad_config.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void adbanerbig::describe(TypeBuilder<adbanerbig>& t) {
  t.summary("Prepares a full-screen interstitial advertisement when it starts and shows it on request; its errors are only logged.");
  t.field("listener", &adbanerbig::listener);
  t.field("_AppID", &adbanerbig::_AppID).doc("application identifier");
  t.field("_AdID", &adbanerbig::_AdID).doc("interstitial placement identifier");
  t.op("ShowRewardedAd", &adbanerbig::ShowRewardedAd);
}

void adbanerbig::on_create() {
  ad_config::fill(_AppID, services(), ad_config::app_id);
  ad_config::fill(_AdID, services(), ad_config::interstitial_placement);
}

void adbanerbig::on_start() {
  Ads& ads = services().ads();
  // The application identifier is set before the first request for a placement.
  ads.configure(_AppID);
  ads.prepare_interstitial(_AdID);
  listener = ads.create_listener();
  listener->error.add(handler("OnError"), [this](const AdError& e) { OnError(e); }, alive());
  listener->interstitial_loaded.add(handler("OnInterstitialAdLoaded"),
                                    [this](const std::string& id) { OnInterstitialAdLoaded(id); }, alive());
  ads.add_listener(listener);
}

// The listener is empty if the component never started. Otherwise the handlers are removed under
// the names on_start used.
void adbanerbig::on_destroy() {
  if (!listener) return;
  listener->error.remove(handler("OnError"));
  listener->interstitial_loaded.remove(handler("OnInterstitialAdLoaded"));
}

void adbanerbig::OnError(const AdError& error) {
  services().log().info("placement: " + error.placement_id + " error: " + error.reason);
}

void adbanerbig::OnInterstitialAdLoaded(const std::string&) {}

// Readiness is not asked first, and no new interstitial is requested afterwards: on_start makes
// the only preparation.
void adbanerbig::ShowRewardedAd() { services().ads().show(_AdID); }

}  // namespace zd
