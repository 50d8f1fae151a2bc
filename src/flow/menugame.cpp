/*
 * Switches a level between playing and paused, and leads out of it by reloading it or by going to
 * the garage. on_start ties ten buttons to four private methods, so the buttons of the different
 * screens behave alike. The time scale is the shared state: pause sets it to 0, and resume,
 * restart and to_garage set it back to 1.
 */
#include "flow/menugame.hpp"

#include "platform/handlers.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void menugame::describe(TypeBuilder<menugame>& t) {
  t.summary("The in-level menu: pause and resume, and the restart and back-to-garage buttons of the pause, game-over, crash and finish screens. Every way out of the level sets the time scale back to 1 first, so no scene begins paused.");
  t.field("stopb", &menugame::stopb).doc("pause");
  t.field("resumeb", &menugame::resumeb).doc("resume (pause menu)");
  t.field("restartb", &menugame::restartb).doc("restart the level (pause menu)");
  t.field("mainmenub", &menugame::mainmenub).doc("back to the garage (pause menu)");
  t.field("restartgameover", &menugame::restartgameover).doc("restart (game-over screen)");
  t.field("mainmenugameover", &menugame::mainmenugameover).doc("back to the garage (game-over screen)");
  t.field("restartdead", &menugame::restartdead).doc("restart (crash screen)");
  t.field("mainmenudead", &menugame::mainmenudead).doc("back to the garage (crash screen)");
  t.field("restartfinish", &menugame::restartfinish).doc("restart (finish screen)");
  t.field("mainmenufinish", &menugame::mainmenufinish).doc("back to the garage (finish screen)");
  t.field("menu", &menugame::menu).doc("the pause menu");
  t.field("asli", &menugame::asli).doc("the main in-level interface (driving controls and heads-up display)");
  t.field("loading", &menugame::loading).doc("loading overlay");
}

void menugame::on_start() {
  // The level starts at normal speed even if the scale was left at another value before it loaded.
  services().time().set_time_scale(1);
  on_click(*this, stopb, "stopb", [this] { pause(); });
  on_click(*this, resumeb, "resumeb", [this] { resume(); });
  on_click(*this, restartb, "restartb", [this] { restart(); });
  on_click(*this, mainmenub, "mainmenub", [this] { to_garage(); });
  on_click(*this, mainmenugameover, "mainmenugameover", [this] { to_garage(); });
  on_click(*this, restartgameover, "restartgameover", [this] { restart(); });
  on_click(*this, mainmenudead, "mainmenudead", [this] { to_garage(); });
  on_click(*this, restartdead, "restartdead", [this] { restart(); });
  on_click(*this, mainmenufinish, "mainmenufinish", [this] { to_garage(); });
  on_click(*this, restartfinish, "restartfinish", [this] { restart(); });
}

// Mirror of resume: asli and menu swap their active state and the clock stops, so one of the two
// is active after either call.
void menugame::pause() {
  asli.set_active(false);
  menu.set_active(true);
  services().time().set_time_scale(0);
}

void menugame::resume() {
  asli.set_active(true);
  menu.set_active(false);
  // Sets 1, not the value from before the pause, so a slow motion of 0.05 ends with the pause.
  services().time().set_time_scale(1);
}

void menugame::restart() {
  loading.set_active(true);
  services().time().set_time_scale(1);
  Scenes& scenes = services().scenes();
  scenes.load(scenes.active_index());
}

void menugame::to_garage() {
  loading.set_active(true);
  // garagemenu does not set the scale, so a 0 left by pause would still hold in the garage, where
  // the reward waits count game time.
  services().time().set_time_scale(1);
  services().scenes().load("garage");
}

}  // namespace zd
