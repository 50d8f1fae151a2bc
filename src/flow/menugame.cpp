#include "flow/menugame.hpp"

#include "platform/handlers.hpp"

namespace zd {

void menugame::describe(TypeBuilder<menugame>& t) {
  t.field("stopb", &menugame::stopb);
  t.field("resumeb", &menugame::resumeb);
  t.field("restartb", &menugame::restartb);
  t.field("mainmenub", &menugame::mainmenub);
  t.field("restartgameover", &menugame::restartgameover);
  t.field("mainmenugameover", &menugame::mainmenugameover);
  t.field("restartdead", &menugame::restartdead);
  t.field("mainmenudead", &menugame::mainmenudead);
  t.field("restartfinish", &menugame::restartfinish);
  t.field("mainmenufinish", &menugame::mainmenufinish);
  t.field("menu", &menugame::menu);
  t.field("asli", &menugame::asli);
  t.field("loading", &menugame::loading);
}

void menugame::on_start() {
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

void menugame::pause() {
  asli.set_active(false);
  menu.set_active(true);
  services().time().set_time_scale(0);
}

void menugame::resume() {
  asli.set_active(true);
  menu.set_active(false);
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
  services().time().set_time_scale(1);
  services().scenes().load("garage");
}

}  // namespace zd
