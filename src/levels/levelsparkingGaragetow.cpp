/*
 * Connects nine buttons to the parking levels 2 to 10. All the work is done in on_start; a press
 * goes through the same start_parking_level as in the main parking menu, so the chosen number
 * reaches the scene in the same way.
 */
#include "levels/levelsparkingGaragetow.hpp"

#include <array>
#include <string>

#include "platform/handlers.hpp"
#include "levels/parking_choice.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void levelsparkingGaragetow::describe(TypeBuilder<levelsparkingGaragetow>& t) {
  t.summary("The reduced parking menu: buttons for levels 2 to 10, no locks, no keys read.");
  t.field("loading", &levelsparkingGaragetow::loading).doc("SceneObject, loading overlay");
  t.field("b2", &levelsparkingGaragetow::b2);
  t.field("b3", &levelsparkingGaragetow::b3);
  t.field("b4", &levelsparkingGaragetow::b4);
  t.field("b5", &levelsparkingGaragetow::b5);
  t.field("b6", &levelsparkingGaragetow::b6);
  t.field("b7", &levelsparkingGaragetow::b7);
  t.field("b8", &levelsparkingGaragetow::b8);
  t.field("b9", &levelsparkingGaragetow::b9);
  t.field("b10", &levelsparkingGaragetow::b10).doc("buttons that start parking level 2 to 10");
}

void levelsparkingGaragetow::on_start() {
  const std::array<const PartRef<Button>*, 9> buttons{&b2, &b3, &b4, &b5, &b6, &b7, &b8, &b9, &b10};
  // The number starts at 2, so the array index is n - 2: b2 is entry 0 and b10 is entry 8. Each
  // handler holds its own copy of n.
  for (int n = 2; n <= 10; ++n)
    on_click(*this, *buttons[n - 2], "b" + std::to_string(n),
                        [this, n] { levelmenu::start_parking_level(services(), loading, n); });
}

}  // namespace zd
