/*
 * Reads two stored flags once, at start, and hides the objects that belong to each.
 */
#include "play/onandof.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void onandof::describe(TypeBuilder<onandof>& t) {
  t.summary("Hides scene objects at start according to the \"car1\" and \"seaport\" keys.");
  t.field("carone", &onandof::carone);
  t.field("seaportof", &onandof::seaportof);
  t.field("seador", &onandof::seador);
}

void onandof::on_start() {
  SettingsStore& store = services().store();
  // Any value other than 1, or a missing key, leaves the object in its scene state; nothing here
  // shows it again.
  if (store.get_int("car1", 0) == 1) carone.set_active(false);
  if (store.get_int("seaport", 0) == 1) {
    seaportof.set_active(false);
    seador.set_active(false);
  }
}

}  // namespace zd
