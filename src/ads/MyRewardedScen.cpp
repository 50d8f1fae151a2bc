#include "ads/MyRewardedScen.hpp"

#include "ads/ad_config.hpp"
#include "state/coins.hpp"

namespace zd {

void MyRewardedScen::describe(TypeBuilder<MyRewardedScen>& t) {
  t.field("listener", &MyRewardedScen::listener);
  t.field("_AdExit", &MyRewardedScen::_AdExit);
  t.field("_AppID", &MyRewardedScen::_AppID);
  t.field("_AdID", &MyRewardedScen::_AdID);
  t.field("on", &MyRewardedScen::on);
  t.field("off", &MyRewardedScen::off);
  t.field("off2", &MyRewardedScen::off2);
  t.field("on2", &MyRewardedScen::on2);
  t.field("sucses", &MyRewardedScen::sucses);
  t.field("eroor", &MyRewardedScen::eroor);
  t.op("ShowRewardedAd", &MyRewardedScen::ShowRewardedAd);
}

void MyRewardedScen::on_create() {
  ad_config::fill(_AppID, services(), ad_config::app_id);
  ad_config::fill(_AdID, services(), ad_config::rewarded_placement);
}

void MyRewardedScen::on_start() {
  Ads& ads = services().ads();
  ads.configure(_AppID);
  ads.prepare_rewarded(_AdID);
  listener = ads.create_listener();
  listener->error.add(handler("OnError"), [this](const AdError& e) { OnError(e); }, alive());
  listener->rewarded_loaded.add(handler("OnRewardedLoaded"), [this](const std::string& id) { OnRewardedLoaded(id); },
                                alive());
  listener->rewarded_closed.add(handler("OnRewardedClosed"), [this](const AdReward& r) { OnRewardedClosed(r); },
                                alive());
  ads.add_listener(listener);
}

// The listener may stay added to the SDK (the wheel's channel adds it back
// on its own destruction), so it must hold nothing that reaches this offer.
void MyRewardedScen::on_destroy() {
  if (!listener) return;
  listener->error.remove(handler("OnError"));
  listener->rewarded_loaded.remove(handler("OnRewardedLoaded"));
  listener->rewarded_closed.remove(handler("OnRewardedClosed"));
}

void MyRewardedScen::OnError(const AdError&) {}

void MyRewardedScen::OnRewardedLoaded(const std::string& placement_id) {
  if (!services().ads().is_loaded(placement_id)) return;
  _AdExit = true;
  off.set_active(false);
  on.set_active(true);
  off2.set_active(false);
  on2.set_active(true);
}

void MyRewardedScen::ShowRewardedAd() {
  _AdExit = false;
  services().ads().show(_AdID);
  off.set_active(true);
  on.set_active(false);
  off2.set_active(true);
  on2.set_active(false);
}

void MyRewardedScen::OnRewardedClosed(const AdReward& reward) {
  if (reward.rewarded) {
    add_coins(services().store(), reward_coins);
    sucses.set_active(true);
    eroor.set_active(false);
  } else {
    eroor.set_active(true);
  }
}

}  // namespace zd
