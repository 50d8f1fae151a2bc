/*
 * Adds the finish line's score to the level total and pays out the sum. Both finish handlers go on
 * to their screen switches and stored keys when this returns true.
 */
#include "play/finish_payment.hpp"

#include "platform/type_info.hpp"
#include "state/coins.hpp"

namespace zd {

bool pay_level_total(Component& finish, const CompRef<GameController>& total, int32_t score_value,
                     bool& reported) {
  GameController* level = total.get();
  if (!level) {
    if (!reported)
      finish.services().log().error(finish.type().name + ": ManagerScre names no GameController");
    reported = true;
    return false;
  }
  // With 300 already in AllScore and a score of 500, the total becomes 800 and 800 coins are paid,
  // not 500.
  level->AllScore = saturating_add(level->AllScore, score_value);
  finish.object().remove();
  add_coins(finish.services().store(), level->AllScore);
  return true;
}

}  // namespace zd
