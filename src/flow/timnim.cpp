#include "flow/timnim.hpp"

#include "platform/handlers.hpp"

namespace zd {

void timnim::describe(TypeBuilder<timnim>& t) { t.field("buttontimenim", &timnim::buttontimenim); }

void timnim::on_start() {
  on_click(*this, buttontimenim, "buttontimenim", [this] { services().time().set_time_scale(0.05f); });
}

}  // namespace zd
