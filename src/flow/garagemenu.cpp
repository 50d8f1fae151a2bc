/*
 * Wires four buttons to scene changes when the component starts. The three shop buttons share
 * open_shop, while back carries its own handler; both paths raise the loading overlay before
 * asking for the scene, so it is already up when the load begins.
 */
#include "flow/garagemenu.hpp"

#include "platform/handlers.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void garagemenu::describe(TypeBuilder<garagemenu>& t) {
  t.summary("The garage's shop and back buttons. Unlike the other menus it leaves the time scale alone: every way into the garage has already set it to 1.");
  t.field("shope", &garagemenu::shope).doc("opens the shop");
  t.field("shope2", &garagemenu::shope2).doc("opens the shop");
  t.field("shope3", &garagemenu::shope3).doc("opens the shop");
  t.field("back", &garagemenu::back).doc("back to the main menu");
  t.field("loading", &garagemenu::loading).doc("loading overlay shown while the next scene loads");
  t.field("click", &garagemenu::click).doc("click sound");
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

// Scenes are requested by name here, so the string must be the shop scene's name exactly as it is
// spelled there.
void garagemenu::open_shop() {
  loading.set_active(true);
  play(click);
  services().scenes().load("shope");
}

}  // namespace zd
