#pragma once
// The coin offer with one set of offer buttons; otherwise as MyRewardedScen:
// every rewarded close it hears pays 2000 coins, whoever asked for the
// advertisement.
#include <cstdint>

#include "ads/rewarded_offer.hpp"

namespace zd {

class MyRewardedingame : public RewardedOffer {
 public:
  static constexpr int32_t reward_coins = 2000;

  static void describe(TypeBuilder<MyRewardedingame>& t);

  void ShowRewardedAd() { show_offer(); }

 private:
  void OnRewardedClosed(const AdReward& reward) override { pay_coins(reward, reward_coins); }
};

}  // namespace zd
