#include "ads/MyRewardedingame.hpp"

#include "ads/ad_config.hpp"
#include "state/coins.hpp"

namespace zd {

void MyRewardedingame::describe(TypeBuilder<MyRewardedingame>& t) {
  t.field("listener", &MyRewardedingame::listener);
  t.field("_AdExit", &MyRewardedingame::_AdExit);
  t.field("_AppID", &MyRewardedingame::_AppID);
  t.field("_AdID", &MyRewardedingame::_AdID);
  t.field("on", &MyRewardedingame::on);
  t.field("off", &MyRewardedingame::off);
  t.field("sucses", &MyRewardedingame::sucses);
  t.field("eroor", &MyRewardedingame::eroor);
  t.op("ShowRewardedAd", &MyRewardedingame::ShowRewardedAd);
}

void MyRewardedingame::on_create() {
  ad_config::fill(_AppID, services(), ad_config::app_id);
  ad_config::fill(_AdID, services(), ad_config::rewarded_placement);
}

void MyRewardedingame::on_start() {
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

void MyRewardedingame::on_destroy() {
  if (!listener) return;
  listener->error.remove(handler("OnError"));
  listener->rewarded_loaded.remove(handler("OnRewardedLoaded"));
  listener->rewarded_closed.remove(handler("OnRewardedClosed"));
}

void MyRewardedingame::OnError(const AdError&) {}

void MyRewardedingame::OnRewardedLoaded(const std::string& placement_id) {
  if (!services().ads().is_loaded(placement_id)) return;
  _AdExit = true;
  off.set_active(false);
  on.set_active(true);
}

void MyRewardedingame::ShowRewardedAd() {
  _AdExit = false;
  services().ads().show(_AdID);
  off.set_active(true);
  on.set_active(false);
}

void MyRewardedingame::OnRewardedClosed(const AdReward& reward) {
  if (reward.rewarded) {
    add_coins(services().store(), reward_coins);
    sucses.set_active(true);
    eroor.set_active(false);
  } else {
    eroor.set_active(true);
  }
}

}  // namespace zd
