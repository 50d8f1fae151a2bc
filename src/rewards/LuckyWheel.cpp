/*
 * Turns the wheel picture to a segment chosen in advance and then hands out that segment's reward.
 * Spin checks the configuration and starts spin_sequence, which draws the result, animates over
 * several frames and calls GiveReward at the end. The animation has no say in the result; it only
 * travels to it. isSpinning spans the whole sequence, blocks a second Spin and is what other
 * components read through IsSpinning.
 */
#include "rewards/LuckyWheel.hpp"

#include <algorithm>
#include <cmath>

#include "state/coins.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

// Into [0, 360]; the clamp only catches the rounding of the subtraction.
float reduce_degrees(float degrees) {
  // floor rounds towards minus infinity, so negative angles also land in range: -55 / 360 floors
  // to -1, giving -55 + 360 = 305.
  const float c = degrees - 360.0f * std::floor(degrees / 360.0f);
  return std::clamp(c, 0.0f, 360.0f);
}

// Fast at first and slow at the end: half the time (t = 0.5) gives 1 - 0.125 = 0.875 of the way.
float ease_out_cubic(float t) {
  const float u = 1.0f - t;
  return std::clamp(1.0f - u * u * u, 0.0f, 1.0f);
}

}  // namespace

void LuckyWheel::describe(TypeBuilder<LuckyWheel>& t) {
  t.summary("The lucky wheel: eight equal segments, a spin that decelerates over a few seconds of game time and stops on a segment drawn when it began, and the segment's reward: coins into the balance (made durable at once) or a discount code on the result panel. Whether a spin is allowed at all is the spin allowance's business; the wheel refuses only while it turns or when its configuration is broken.");
  t.field("wheel", &LuckyWheel::wheel).doc("the wheel picture that is rotated; required");
  t.field("spinButton", &LuckyWheel::spinButton).doc("the spin button; required; the wheel makes it non-interactable when a spin starts and never makes it interactable again itself");
  t.field("resultText", &LuckyWheel::resultText).doc("not used by any operation");
  t.field("rewardPanel", &LuckyWheel::rewardPanel).doc("the result panel; optional");
  t.field("minRounds", &LuckyWheel::minRounds).doc("fewest whole extra turns of a spin");
  t.field("maxRounds", &LuckyWheel::maxRounds).doc("most whole extra turns of a spin");
  t.field("spinDuration", &LuckyWheel::spinDuration).doc("duration of the motion");
  t.field("coinRewards", &LuckyWheel::coinRewards).doc("coin amount per segment; must hold exactly 8 entries");
  t.field("discountCodes", &LuckyWheel::discountCodes).doc("discount code per segment, used where the amount is 0 or less");
  t.field("isSpinning", &LuckyWheel::isSpinning).doc("a spin sequence is running");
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
  // The draw covers all segment_count indices, so each needs an entry here. discountCodes has no
  // such check, as GiveReward copes with a short list.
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
  // Drawn before any motion, so frame rate and rounding cannot change the reward.
  const int32_t winning = services().random().uniform(0, segment_count - 1);
  services().log().info("Lucky Wheel Winning Index: " + std::to_string(winning));
  const int32_t turns = services().random().uniform(minRounds, maxRounds);

  const float start = angle();
  float elapsed = 0;
  const float current = reduce_degrees(start);
  // The forward distance to the segment's angle, never backwards. From 100 degrees to segment 1 at
  // 45, the difference of -55 becomes 305.
  const float forward = reduce_degrees(segment_degrees * static_cast<float>(winning) - current);
  // Built on the unreduced start so that the motion begins without a jump. With 5 turns, start 100
  // and forward 305 the target is 2205, which is 6 full turns plus 45, the angle of segment 1.
  const float target = 360.0f * static_cast<float>(turns) + start + forward;

  // A spinDuration of 0 or less skips the loop, which also avoids the division by it, and the
  // wheel goes straight to the target.
  while (elapsed < spinDuration) {
    elapsed += services().time().delta_time();
    const float t = std::clamp(elapsed / spinDuration, 0.0f, 1.0f);
    set_angle(start + (target - start) * ease_out_cubic(t));
    co_await next_frame();
  }
  // Sets the exact end angle, free of any rounding left by the easing.
  set_angle(target);
  // Runs while isSpinning is still true, so no new spin can start until the reward has been given.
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
  // Amounts of 0 or less mark a discount segment. With the default tables, index 0 pays 1000
  // coins, while index 1 holds 0 and shows "VAN35".
  if (amount >= 1) {
    SettingsStore& store = services().store();
    add_coins(store, amount);
    // Flushed before the panel opens, and done even when no panel is assigned.
    store.flush();
    services().log().info("Lucky Wheel Reward: " + std::to_string(amount) + " Coins | Index: " +
                          std::to_string(index));
    if (panel) panel->ShowCoins(amount);
    return;
  }
  // A list shorter than the index gives an empty code instead of a read past its end.
  const std::string code = slot < discountCodes.size() ? discountCodes[slot] : std::string();
  services().log().info("Lucky Wheel Discount: " + code + " | Index: " + std::to_string(index));
  if (panel) panel->ShowDiscount(code);
}

}  // namespace zd
