#include "rewards/LuckyWheel.hpp"

#include <algorithm>
#include <cmath>

#include "state/coins.hpp"

namespace zd {

namespace {

// Into [0, 360]; the clamp only catches the rounding of the subtraction.
float reduce_degrees(float degrees) {
  const float c = degrees - 360.0f * std::floor(degrees / 360.0f);
  return std::clamp(c, 0.0f, 360.0f);
}

float ease_out_cubic(float t) {
  const float u = 1.0f - t;
  return std::clamp(1.0f - u * u * u, 0.0f, 1.0f);
}

}  // namespace

void LuckyWheel::describe(TypeBuilder<LuckyWheel>& t) {
  t.field("wheel", &LuckyWheel::wheel);
  t.field("spinButton", &LuckyWheel::spinButton);
  t.field("resultText", &LuckyWheel::resultText);
  t.field("rewardPanel", &LuckyWheel::rewardPanel);
  t.field("minRounds", &LuckyWheel::minRounds);
  t.field("maxRounds", &LuckyWheel::maxRounds);
  t.field("spinDuration", &LuckyWheel::spinDuration);
  t.field("coinRewards", &LuckyWheel::coinRewards);
  t.field("discountCodes", &LuckyWheel::discountCodes);
  t.field("isSpinning", &LuckyWheel::isSpinning);
  t.property("IsSpinning", &LuckyWheel::IsSpinning);
  t.op("Spin", &LuckyWheel::Spin);
  t.internal_op("GiveReward", &LuckyWheel::GiveReward);
}

float LuckyWheel::angle() const { return wheel.object().rotation().to_euler().z; }

void LuckyWheel::set_angle(float degrees) const { wheel.object().set_rotation(Quat::euler(0, 0, degrees)); }

void LuckyWheel::Spin() {
  if (isSpinning) return;
  Log& log = services().log();
  if (!wheel) {
    log.error("LuckyWheel: Wheel is not assigned!");
    return;
  }
  if (!spinButton) {
    log.error("LuckyWheel: Spin Button is not assigned!");
    return;
  }
  if (coinRewards.size() != segment_count) {
    log.error("LuckyWheel: Rewards must contain exactly 8 items!");
    return;
  }
  // The body runs up to its first wait inside this call.
  start_sequence(spin_sequence());
}

Sequence LuckyWheel::spin_sequence() {
  isSpinning = true;
  spinButton->interactable = false;
  const int32_t winning = services().random().uniform(0, segment_count - 1);
  services().log().info("Lucky Wheel Winning Index: " + std::to_string(winning));
  const int32_t turns = services().random().uniform(minRounds, maxRounds);

  const float start = angle();
  float elapsed = 0;
  const float current = reduce_degrees(start);
  const float forward = reduce_degrees(segment_degrees * static_cast<float>(winning) - current);
  const float target = 360.0f * static_cast<float>(turns) + start + forward;

  while (elapsed < spinDuration) {
    elapsed += services().time().delta_time();
    const float t = std::clamp(elapsed / spinDuration, 0.0f, 1.0f);
    set_angle(start + (target - start) * ease_out_cubic(t));
    co_await next_frame();
  }
  set_angle(target);
  GiveReward(winning);
  isSpinning = false;
  services().log().info("Lucky Wheel Finished. Index = " + std::to_string(winning));
}

void LuckyWheel::GiveReward(int32_t index) {
  // An index past a table that scene data shortened is as invalid as 8.
  if (index < 0 || index >= segment_count || static_cast<size_t>(index) >= coinRewards.size()) {
    services().log().error("LuckyWheel: Invalid reward index!");
    return;
  }
  const auto slot = static_cast<size_t>(index);
  const int32_t amount = coinRewards[slot];
  RewardPanel* panel = rewardPanel.get();
  if (amount >= 1) {
    SettingsStore& store = services().store();
    add_coins(store, amount);
    store.flush();
    services().log().info("Lucky Wheel Reward: " + std::to_string(amount) + " Coins | Index: " +
                          std::to_string(index));
    if (panel) panel->ShowCoins(amount);
    return;
  }
  const std::string code = slot < discountCodes.size() ? discountCodes[slot] : std::string();
  services().log().info("Lucky Wheel Discount: " + code + " | Index: " + std::to_string(index));
  if (panel) panel->ShowDiscount(code);
}

}  // namespace zd
