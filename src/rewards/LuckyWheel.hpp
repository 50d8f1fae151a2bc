#pragma once
// The lucky wheel: eight equal segments, a spin that decelerates over a few
// seconds of game time and stops on a segment drawn when it began, and the
// segment's reward: coins into the balance (made durable at once) or a
// discount code on the result panel. Whether a spin is allowed at all is
// the spin allowance's business; the wheel refuses only while it turns or
// when its configuration is broken.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"
#include "rewards/RewardPanel.hpp"

namespace zd {

class LuckyWheel : public Component {
 public:
  PartRef<Rect> wheel;
  PartRef<Button> spinButton;
  PartRef<TextLabel> resultText;
  CompRef<RewardPanel> rewardPanel;
  int32_t minRounds = 5;
  int32_t maxRounds = 7;
  float spinDuration = 4;
  std::vector<int32_t> coinRewards{1000, 0, 200, 500, 300, 0, 100, 300};
  std::vector<std::string> discountCodes{"", "VAN35", "", "", "", "GEMS45", "", ""};

  static constexpr int32_t segment_count = 8;
  static constexpr float segment_degrees = 45;

  static void describe(TypeBuilder<LuckyWheel>& t);

  void Spin();
  bool IsSpinning() const { return isSpinning; }
  void GiveReward(int32_t index);

 private:
  Sequence spin_sequence();
  float angle() const;
  void set_angle(float degrees) const;

  bool isSpinning = false;
};

}  // namespace zd
