#include "flow/mainemenu.hpp"

#include "platform/handlers.hpp"

namespace zd {

void mainemenu::describe(TypeBuilder<mainemenu>& t) {
  t.field("exit", &mainemenu::exit);
  t.field("loading", &mainemenu::loading);
  t.field("click", &mainemenu::click);
}

void mainemenu::on_start() {
  services().time().set_time_scale(1);
  on_click(*this, exit, "exit", [this] {
    play(click);
    services().scenes().quit();
  });
}

}  // namespace zd
