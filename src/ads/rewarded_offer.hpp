#pragma once
// What the rewarded offers of a level share: configure the SDK, prepare the
// rewarded placement, listen to its three events with the offer's own
// handlers (guarded by its liveness), swap the offer buttons and their
// placeholders as an advertisement becomes ready or is shown, and show a
// notice after the viewing. An offer says what a viewing brings.
#include <cstdint>
#include <string>

#include "platform/ads.hpp"
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class RewardedOffer : public Component {
 public:
  SceneObject on;
  SceneObject off;
  SceneObject sucses;
  SceneObject eroor;

  void on_create() override;
  void on_start() override;
  void on_destroy() override;

  // The listener this offer created when it started; empty before that.
  const AdListenerRef& own_listener() const { return listener; }

 protected:
  // The listener and identifiers, then the first offer button and its
  // placeholder; the notices come last (describe_notices), so an offer with
  // more buttons describes them in between.
  template <class T>
  static void describe_offer(TypeBuilder<T>& t) {
    t.field("listener", &RewardedOffer::listener).doc("this offer's listener, made when it starts; the lucky wheel's channel takes it off the SDK while the wheel's advertisement runs");
    t.field("_AdExit", &RewardedOffer::_AdExit).doc("true after a ready report, false after a show");
    t.field("_AppID", &RewardedOffer::_AppID).doc("application identifier");
    t.field("_AdID", &RewardedOffer::_AdID).doc("rewarded placement identifier");
    t.field("on", &RewardedOffer::on).doc("first offer button, shown while an advertisement is ready");
    t.field("off", &RewardedOffer::off).doc("first placeholder, shown while none is ready");
  }
  template <class T>
  static void describe_notices(TypeBuilder<T>& t) {
    t.field("sucses", &RewardedOffer::sucses).doc("success notice, shown after a rewarded view");
    t.field("eroor", &RewardedOffer::eroor).doc("failure notice, shown after a view without reward");
  }

  // Shows the placement's advertisement; the buttons wait for the next one.
  void show_offer();
  // The offer buttons while an advertisement is ready, their placeholders
  // otherwise.
  virtual void show_buttons(bool ready);
  // What a closed advertisement brings; `reward` says whether it was watched
  // to its end.
  virtual void OnRewardedClosed(const AdReward& reward) = 0;
  // The coin offers' answer: coins and the success notice for a full view,
  // the failure notice otherwise.
  void pay_coins(const AdReward& reward, int32_t coins);

  AdListenerRef listener;
  bool _AdExit = false;
  std::string _AppID;
  std::string _AdID;

 private:
  void OnError(const AdError&) {}
  void OnRewardedLoaded(const std::string& placement_id);
};

}  // namespace zd
