#pragma once
// The revive offer of the crash screen: a rewarded advertisement watched to
// its end takes the wrecked car and its camera rig away, sets time back to
// normal and brings up the objects that put the player back on the road.
// Its buttons go with the car, so it serves once per level run.
#include "ads/rewarded_offer.hpp"

namespace zd {

class MyRewardeddead : public RewardedOffer {
 public:
  SceneObject drvcar;
  SceneObject gizmozgarage;
  SceneObject drvcamera;
  SceneObject deadnot;

  static void describe(TypeBuilder<MyRewardeddead>& t);

  void on_start() override;

  void Show() { show_offer(); }

 private:
  void OnRewardedClosed(const AdReward& reward) override;
};

}  // namespace zd
