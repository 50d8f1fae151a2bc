#pragma once
// What both finish lines do first when the player's car stands in them: add
// their own score to the level total, remove themselves and pay the total
// into the balance. Without a level total nothing is paid and the level is
// left as it is rather than half finished; that is reported once.
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "state/GameController.hpp"

namespace zd {

bool pay_level_total(Component& finish, const CompRef<GameController>& total, int32_t score_value,
                     bool& reported);

}  // namespace zd
