#pragma once
// Prepares a full-screen interstitial advertisement when it starts and
// shows it on request; its errors are only logged.
#include <string>

#include "platform/ads.hpp"
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class adbanerbig : public Component {
 public:
  static void describe(TypeBuilder<adbanerbig>& t);

  void on_create() override;
  void on_start() override;
  void on_destroy() override;

  void ShowRewardedAd();

 private:
  void OnError(const AdError& error);
  void OnInterstitialAdLoaded(const std::string& placement_id);

  AdListenerRef listener;
  std::string _AppID;
  std::string _AdID;
};

}  // namespace zd
