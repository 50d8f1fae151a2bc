#include "ads/MyRewardedScen.hpp"

#include "ads/ad_config.hpp"
#include "state/coins.hpp"

namespace zd {

void MyRewardedScen::describe(TypeBuilder<MyRewardedScen>& t) {
  t.summary("The coin offer with two sets of offer buttons: a rewarded advertisement watched to its end adds 2000 coins. Its listener hears every placement's events, so the lucky wheel's channel takes it off the SDK while the wheel's own advertisement runs.");
  t.field("listener", &MyRewardedScen::listener).doc("this component's listener; the field must bear exactly this name, since finds it by name");
  t.field("_AdExit", &MyRewardedScen::_AdExit).doc("true after a ready report, false after a show");
  t.field("_AppID", &MyRewardedScen::_AppID).doc("application identifier");
  t.field("_AdID", &MyRewardedScen::_AdID).doc("rewarded placement identifier");
  t.field("on", &MyRewardedScen::on).doc("first offer button, shown while an advertisement is ready");
  t.field("off", &MyRewardedScen::off).doc("first placeholder, shown while none is ready");
  t.field("off2", &MyRewardedScen::off2).doc("second placeholder");
  t.field("on2", &MyRewardedScen::on2).doc("second offer button");
  t.field("sucses", &MyRewardedScen::sucses).doc("success notice, shown after a rewarded view");
  t.field("eroor", &MyRewardedScen::eroor).doc("failure notice, shown after a view without reward");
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
