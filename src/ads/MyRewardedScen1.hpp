#pragma once
// The lucky wheel's advertisement channel. The SDK gives every event to
// every listener, so while the wheel's own advertisement runs the channel
// takes the scene's coin offer (MyRewardedScen) off the SDK; otherwise that
// viewing would pay the offer's coins as well as the wheel's extra spin.
// Each shown advertisement ends in one OnAdResult report.
#include <string>

#include "ads/MyRewardedScen.hpp"
#include "platform/ads.hpp"
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class MyRewardedScen1 : public Component {
 public:
  // true when the advertisement was watched to its reward.
  Event<bool> OnAdResult;

  static void describe(TypeBuilder<MyRewardedScen1>& t);

  void on_create() override;
  void on_start() override;
  void on_destroy() override;

  bool IsAdReady() const;
  bool IsShowingAd() const { return isShowingAd; }
  void ShowRewardedAd();

  void FindOriginalListener();
  void SetupListener();
  void PrepareAd();
  void RemoveOriginalListener();
  void RestoreOriginalListener();

 private:
  void OnRewardedAdLoaded(const std::string& placement_id);
  void OnRewardedAdClosed(const AdReward& reward);
  void OnError(const AdError& error);
  void report(bool rewarded);

  std::string _AdID;
  AdListenerRef listener;
  bool isShowingAd = false;
  bool isPreparing = false;
  AdListenerRef originalListener;
  CompRef<MyRewardedScen> originalScript;
};

}  // namespace zd
