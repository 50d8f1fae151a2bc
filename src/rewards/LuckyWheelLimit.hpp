#pragma once
// The reduced spin allowance: the same free spin and extra spin, with no
// reference to the wheel or to an advertisement. Scene data binds its
// operations to controls; it only keeps the controls in step every frame.
// The free spin is used before an extra one.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class LuckyWheelLimit : public Component {
 public:
  float freeSpinCooldownHours = 12;
  PartRef<Button> spinButton;
  SceneObject spinReadyText;
  PartRef<TextLabel> spinTimerText;
  PartRef<Button> watchAdButton;

  static constexpr std::string_view NextFreeSpinKey = "LuckyWheel_NextFreeSpin";
  static constexpr std::string_view ExtraSpinKey = "LuckyWheel_ExtraSpin";

  static void describe(TypeBuilder<LuckyWheelLimit>& t);

  void on_start() override;
  void on_frame() override;

  void UseSpin();
  void GrantExtraSpin();
  bool CanSpin();

  void UseFreeSpin();
  bool IsFreeSpinReady();
  bool HasExtraSpin();
  void UpdateUI();
  // Ticks of 100 ns; never negative.
  int64_t GetRemainingTime();
  std::string FormatTime(int64_t time);
};

}  // namespace zd
