/*
 * Pairs each reward component with the name it is known by in the type registry. The name is a
 * string of its own, so renaming a class here leaves the registered name unchanged.
 */
#include "rewards/register.hpp"

#include "rewards/DiscountCodeManager.hpp"
#include "rewards/LuckyWheel.hpp"
#include "rewards/LuckyWheelAdSpin.hpp"
#include "rewards/LuckyWheelLimit.hpp"
#include "rewards/RewardPanel.hpp"
#include "rewards/ShowPanelOnce.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_rewards(TypeRegistry& types) {
  types.add<DiscountCodeManager>("DiscountCodeManager");
  types.add<ShowPanelOnce>("ShowPanelOnce");
  types.add<LuckyWheel>("LuckyWheel");
  types.add<RewardPanel>("RewardPanel");
  types.add<LuckyWheelAdSpin>("LuckyWheelAdSpin");
  types.add<LuckyWheelLimit>("LuckyWheelLimit");
}

}  // namespace zd
