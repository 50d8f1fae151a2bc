#include "rewards/register.hpp"

#include "rewards/DiscountCodeManager.hpp"
#include "rewards/ShowPanelOnce.hpp"

namespace zd {

void register_rewards(TypeRegistry& types) {
  types.add<DiscountCodeManager>("DiscountCodeManager");
  types.add<ShowPanelOnce>("ShowPanelOnce");
}

}  // namespace zd
