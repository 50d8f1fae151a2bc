#pragma once
// The coin offer with two sets of offer buttons: a rewarded advertisement
// watched to its end adds 2000 coins. Its listener hears every placement's
// events, so the lucky wheel's channel takes it off the SDK while the
// wheel's own advertisement runs.
#include <cstdint>
#include <string>

#include "platform/ads.hpp"
#include "platform/registry.hpp"
#include "ads/rewarded_listener.hpp"

namespace zd {

class MyRewardedScen : public Component {
 public:
  SceneObject on;
  SceneObject off;
  SceneObject off2;
  SceneObject on2;
  SceneObject sucses;
  SceneObject eroor;

  static constexpr int32_t reward_coins = 2000;

  static void describe(TypeBuilder<MyRewardedScen>& t);

  void on_create() override;
  void on_start() override;
  void on_destroy() override;

  void ShowRewardedAd();

  // The listener this offer created when it started; empty before that.
  const AdListenerRef& own_listener() const { return listener; }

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
