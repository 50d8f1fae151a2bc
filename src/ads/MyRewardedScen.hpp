#pragma once
// The coin offer with two sets of offer buttons: a rewarded advertisement
// watched to its end adds 2000 coins. Its listener hears every placement's
// events, so the lucky wheel's channel takes it off the SDK while the
// wheel's own advertisement runs.
#include <cstdint>

#include "ads/rewarded_offer.hpp"

namespace zd {

class MyRewardedScen : public RewardedOffer {
 public:
  SceneObject off2;
  SceneObject on2;

  static constexpr int32_t reward_coins = 2000;

  static void describe(TypeBuilder<MyRewardedScen>& t);

  void ShowRewardedAd() { show_offer(); }

 private:
  void show_buttons(bool ready) override;
  void OnRewardedClosed(const AdReward& reward) override { pay_coins(reward, reward_coins); }
};

}  // namespace zd
