#pragma once
// The wheel's spin allowance: one free spin, then a cool-down during which
// one extra spin can be earned by watching the wheel's advertisement. It
// binds the spin and watch buttons itself and drives the wheel screen's
// controls every frame. An extra spin is used before the free one.
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/MyRewardedScen1.hpp"
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"
#include "rewards/LuckyWheel.hpp"

namespace zd {

class LuckyWheelAdSpin : public Component {
 public:
  CompRef<LuckyWheel> luckyWheel;
  PartRef<Button> spinButton;
  SceneObject spinReadyText;
  PartRef<TextLabel> spinTimerText;
  PartRef<Button> watchAdButton;
  CompRef<MyRewardedScen1> rewardedAd;
  int32_t cooldownHours = 12;

  static constexpr std::string_view NextSpinKey = "LuckyWheel_NextSpinTime";
  static constexpr std::string_view ExtraSpinKey = "LuckyWheel_ExtraSpin";

  static void describe(TypeBuilder<LuckyWheelAdSpin>& t);

  void on_start() override;
  void on_frame() override;
  void on_destroy() override;

  void Spin();
  void ShowRewardedAd();
  bool CanSpin();

  void OnAdResult(bool rewarded);
  bool IsFreeSpinReady();
  bool HasExtraSpin();
  void SetNextSpinTime();
  std::string GetTimerText();
  void UpdateUI();
};

}  // namespace zd
