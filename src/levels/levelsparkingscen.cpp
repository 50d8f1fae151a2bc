/*
 * Reads the level number that start_parking_level stored as text and applies it to the ten level
 * roots in on_create. The key is only read, so the choice stays in the store.
 */
#include "levels/levelsparkingscen.hpp"

#include <array>
#include <string>

#include "levels/parking_choice.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void levelsparkingscen::describe(TypeBuilder<levelsparkingscen>& t) {
  t.summary("Inside \"park-levels\": switches on the parking level chosen in a menu and off the nine others. It acts at creation, so the chosen level's components are the ones that start with the scene.");
  t.field("l1", &levelsparkingscen::l1);
  t.field("l2", &levelsparkingscen::l2);
  t.field("l3", &levelsparkingscen::l3);
  t.field("l4", &levelsparkingscen::l4);
  t.field("l5", &levelsparkingscen::l5);
  t.field("l6", &levelsparkingscen::l6);
  t.field("l7", &levelsparkingscen::l7);
  t.field("l8", &levelsparkingscen::l8);
  t.field("l9", &levelsparkingscen::l9);
  t.field("l10", &levelsparkingscen::l10).doc("SceneObject each, the root object of parking level 1 to 10 inside \"park-levels\"");
}

void levelsparkingscen::on_create() {
  const std::array<const SceneObject*, 10> levels{&l1, &l2, &l3, &l4, &l5,
                                                  &l6, &l7, &l8, &l9, &l10};
  // Only the exact texts "1" to "10" choose a level; anything else (absent,
  // "01", " 7") leaves every level as the scene defines it.
  const std::string chosen = services().store().get_string(levelmenu::parking_key);
  // The ten texts all differ, so at most one pass gets beyond the comparison and no break is
  // needed. With "4" stored, the pass for v = 4 switches l4 on and the inner loop switches the
  // other nine off.
  for (size_t v = 1; v <= levels.size(); ++v) {
    if (chosen != std::to_string(v)) continue;
    levels[v - 1]->set_active(true);
    for (size_t other = 1; other <= levels.size(); ++other)
      if (other != v) levels[other - 1]->set_active(false);
  }
}

}  // namespace zd
