/*
 * Takes an offer from preparation to payment. Starting configures the SDK, requests the placement
 * and adds the listener; a load event turns the buttons on, a show turns them off, and the close
 * goes to the derived class, which may answer with pay_coins.
 */
#include "ads/rewarded_offer.hpp"

#include "ads/ad_config.hpp"
#include "state/coins.hpp"

namespace zd {

void RewardedOffer::on_create() {
  ad_config::fill(_AppID, services(), ad_config::app_id);
  ad_config::fill(_AdID, services(), ad_config::rewarded_placement);
}

void RewardedOffer::on_start() {
  Ads& ads = services().ads();
  ads.configure(_AppID);
  ads.prepare_rewarded(_AdID);
  listener = ads.create_listener();
  listener->error.add(handler("OnError"), [this](const AdError& e) { OnError(e); }, alive());
  listener->rewarded_loaded.add(handler("OnRewardedLoaded"),
                                [this](const std::string& id) { OnRewardedLoaded(id); }, alive());
  listener->rewarded_closed.add(handler("OnRewardedClosed"),
                                [this](const AdReward& r) { OnRewardedClosed(r); }, alive());
  ads.add_listener(listener);
}

// The listener may stay added to the SDK (the wheel's channel adds it back
// on its own destruction), so it must hold nothing that reaches this offer.
void RewardedOffer::on_destroy() {
  // Empty when the offer was destroyed before it started.
  if (!listener) return;
  listener->error.remove(handler("OnError"));
  listener->rewarded_loaded.remove(handler("OnRewardedLoaded"));
  listener->rewarded_closed.remove(handler("OnRewardedClosed"));
}

// The event alone is not enough: the SDK is asked again before the buttons appear.
void RewardedOffer::OnRewardedLoaded(const std::string& placement_id) {
  if (!services().ads().is_loaded(placement_id)) return;
  _AdExit = true;
  show_buttons(true);
}

void RewardedOffer::show_offer() {
  _AdExit = false;
  services().ads().show(_AdID);
  // The buttons go off whatever the show brings; the next load event turns them on again.
  show_buttons(false);
}

void RewardedOffer::show_buttons(bool ready) {
  off.set_active(!ready);
  on.set_active(ready);
}

void RewardedOffer::pay_coins(const AdReward& reward, int32_t coins) {
  // Coins are added only for a full view.
  if (reward.rewarded) {
    add_coins(services().store(), coins);
    sucses.set_active(true);
    eroor.set_active(false);
  } else {
    eroor.set_active(true);
  }
}

}  // namespace zd
