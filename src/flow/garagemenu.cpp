#include "flow/garagemenu.hpp"

#include "platform/handlers.hpp"

namespace zd {

void garagemenu::describe(TypeBuilder<garagemenu>& t) {
  t.field("shope", &garagemenu::shope);
  t.field("shope2", &garagemenu::shope2);
  t.field("shope3", &garagemenu::shope3);
  t.field("back", &garagemenu::back);
  t.field("loading", &garagemenu::loading);
  t.field("click", &garagemenu::click);
}

void garagemenu::on_start() {
  on_click(*this, shope, "shope", [this] { open_shop(); });
  on_click(*this, shope2, "shope2", [this] { open_shop(); });
  on_click(*this, shope3, "shope3", [this] { open_shop(); });
  // The back button sounds before the overlay shows; the shop buttons the other way round.
  on_click(*this, back, "back", [this] {
    play(click);
    loading.set_active(true);
    services().scenes().load("maine menu");
  });
}

void garagemenu::open_shop() {
  loading.set_active(true);
  play(click);
  services().scenes().load("shope");
}

}  // namespace zd
