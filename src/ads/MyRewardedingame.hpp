#pragma once
// The coin offer with one set of offer buttons; otherwise as MyRewardedScen:
// every rewarded close it hears pays 2000 coins, whoever asked for the
// advertisement.
#include <cstdint>
#include <string>

#include "platform/ads.hpp"
#include "platform/registry.hpp"
#include "ads/rewarded_listener.hpp"

namespace zd {

class MyRewardedingame : public Component {
 public:
  SceneObject on;
  SceneObject off;
  SceneObject sucses;
  SceneObject eroor;

  static constexpr int32_t reward_coins = 2000;

  static void describe(TypeBuilder<MyRewardedingame>& t);

  void on_create() override;
  void on_start() override;
  void on_destroy() override;

  void ShowRewardedAd();

 private:
  template <class C>
  friend AdListenerRef rewarded::listen(C&, const std::string&, const std::string&);
  void OnError(const AdError& error);
  void OnRewardedLoaded(const std::string& placement_id);
  void OnRewardedClosed(const AdReward& reward);

  AdListenerRef listener;
  bool _AdExit = false;
  std::string _AppID;
  std::string _AdID;
};

}  // namespace zd
