#include "ads/MyRewardedingame.hpp"

#include "ads/ad_config.hpp"
#include "state/coins.hpp"

namespace zd {

void MyRewardedingame::describe(TypeBuilder<MyRewardedingame>& t) {
  t.summary("The coin offer with one set of offer buttons; otherwise as MyRewardedScen: every rewarded close it hears pays 2000 coins, whoever asked for the advertisement.");
  t.field("listener", &MyRewardedingame::listener);
  t.field("_AdExit", &MyRewardedingame::_AdExit);
  t.field("_AppID", &MyRewardedingame::_AppID);
  t.field("_AdID", &MyRewardedingame::_AdID);
  t.field("on", &MyRewardedingame::on);
  t.field("off", &MyRewardedingame::off);
  t.field("sucses", &MyRewardedingame::sucses);
  t.field("eroor", &MyRewardedingame::eroor).doc("one set of offer buttons");
  t.op("ShowRewardedAd", &MyRewardedingame::ShowRewardedAd);
}

void MyRewardedingame::on_create() {
  ad_config::fill(_AppID, services(), ad_config::app_id);
  ad_config::fill(_AdID, services(), ad_config::rewarded_placement);
}

void MyRewardedingame::on_start() {
  listener = rewarded::listen(*this, _AppID, _AdID);
}

void MyRewardedingame::on_destroy() {
  rewarded::stop_listening(*this, listener);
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
