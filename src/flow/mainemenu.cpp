/*
 * Resets the time scale when the menu starts and ties the exit button to quitting the application.
 */
#include "flow/mainemenu.hpp"

#include "platform/handlers.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void mainemenu::describe(TypeBuilder<mainemenu>& t) {
  t.summary("The main menu: starts the game clock at normal speed and owns the quit button. The way on to the garage is a scene binding.");
  t.field("exit", &mainemenu::exit).doc("quits the game");
  t.field("loading", &mainemenu::loading).doc("loading overlay; held but not used by this component");
  t.field("click", &mainemenu::click).doc("click sound");
}

void mainemenu::on_start() {
  // A scale left at 0 by a pause or at 0.05 by slow motion ends here.
  services().time().set_time_scale(1);
  on_click(*this, exit, "exit", [this] {
    play(click);
    services().scenes().quit();
  });
}

}  // namespace zd
