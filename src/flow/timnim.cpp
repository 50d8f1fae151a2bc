/*
 * Sets the time scale to 0.05 on a press; nothing here sets it back, but menugame's resume,
 * restart and to_garage do.
 */
#include "flow/timnim.hpp"

#include "platform/handlers.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void timnim::describe(TypeBuilder<timnim>& t) {
  t.summary("A button that slows the game to a twentieth of normal speed.");
  t.field("buttontimenim", &timnim::buttontimenim).doc("the slow-motion button");
}

void timnim::on_start() {
  on_click(*this, buttontimenim, "buttontimenim", [this] { services().time().set_time_scale(0.05f); });
}

}  // namespace zd
