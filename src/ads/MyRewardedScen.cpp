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
  listener = rewarded::listen(*this, _AppID, _AdID);
}

// The listener may stay added to the SDK (the wheel's channel adds it back
// on its own destruction), so it must hold nothing that reaches this offer.
void MyRewardedScen::on_destroy() {
  rewarded::stop_listening(*this, listener);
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
