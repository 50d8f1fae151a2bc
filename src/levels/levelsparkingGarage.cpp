/*
 * Prepares the parking menu from stored keys and then reacts to its buttons. on_start hides the
 * covers whose keys are set and attaches the handlers; a level button goes through
 * start_parking_level, while the coin button goes to buy_all. That method and on_start share the
 * stored "lockAll" mark: buy_all writes it after a purchase, and on_start reads it to keep the
 * offer hidden on later visits.
 */
#include "levels/levelsparkingGarage.hpp"

#include <array>
#include <string>

#include "platform/handlers.hpp"
#include "levels/parking_choice.hpp"
#include "state/coins.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void levelsparkingGarage::describe(TypeBuilder<levelsparkingGarage>& t) {
  t.summary("The main parking menu: ten level buttons behind per-level lock covers, and the offer to open every parking level at once for coins.");
  t.field("loading", &levelsparkingGarage::loading).doc("loading overlay");
  t.field("locknot", &levelsparkingGarage::locknot).doc("hidden by the buy-all handler in both of its outcomes");
  t.field("notmany", &levelsparkingGarage::notmany).doc("feedback shown when the balance is too low");
  t.field("lockAll", &levelsparkingGarage::lockAll).doc("hidden once all levels have been bought");
  t.field("lock2", &levelsparkingGarage::lock2).doc("lock cover of parking level 2 to 10");
  t.field("lock3", &levelsparkingGarage::lock3).doc("lock cover of parking level 2 to 10");
  t.field("lock4", &levelsparkingGarage::lock4).doc("lock cover of parking level 2 to 10");
  t.field("lock5", &levelsparkingGarage::lock5).doc("lock cover of parking level 2 to 10");
  t.field("lock6", &levelsparkingGarage::lock6).doc("lock cover of parking level 2 to 10");
  t.field("lock7", &levelsparkingGarage::lock7).doc("lock cover of parking level 2 to 10");
  t.field("lock8", &levelsparkingGarage::lock8).doc("lock cover of parking level 2 to 10");
  t.field("lock9", &levelsparkingGarage::lock9).doc("lock cover of parking level 2 to 10");
  t.field("lock10", &levelsparkingGarage::lock10).doc("lock cover of parking level 2 to 10");
  t.field("b1", &levelsparkingGarage::b1).doc("start parking level 1 to 10");
  t.field("b2", &levelsparkingGarage::b2).doc("start parking level 1 to 10");
  t.field("b3", &levelsparkingGarage::b3).doc("start parking level 1 to 10");
  t.field("b4", &levelsparkingGarage::b4).doc("start parking level 1 to 10");
  t.field("b5", &levelsparkingGarage::b5).doc("start parking level 1 to 10");
  t.field("b6", &levelsparkingGarage::b6).doc("start parking level 1 to 10");
  t.field("b7", &levelsparkingGarage::b7).doc("start parking level 1 to 10");
  t.field("b8", &levelsparkingGarage::b8).doc("start parking level 1 to 10");
  t.field("b9", &levelsparkingGarage::b9).doc("start parking level 1 to 10");
  t.field("b10", &levelsparkingGarage::b10).doc("start parking level 1 to 10");
  t.field("BbyCoin", &levelsparkingGarage::BbyCoin).doc("buy all levels with coins");
}

void levelsparkingGarage::on_start() {
  SettingsStore& store = services().store();
  // Index 0 stands for level 2: level 1 has neither key nor lock.
  const std::array<const SceneObject*, 9> locks{&lock2, &lock3, &lock4, &lock5, &lock6,
                                                &lock7, &lock8, &lock9, &lock10};
  // Level n sits at index n - 2: level 2 uses locks[0] and level 10 uses locks[8], the last entry.
  // Covers are only ever hidden here, so one whose key is absent stays as the scene has it.
  for (int n = 2; n <= 10; ++n)
    if (store.get_string("levelparking" + std::to_string(n)) == "On")
      locks[n - 2]->set_active(false);
  // This mark is the text "1", unlike the level keys above, which hold "On"; the two are not
  // interchangeable.
  if (store.get_string("lockAll") == "1") lockAll.set_active(false);

  on_click(*this, BbyCoin, "BbyCoin", [this] { buy_all(); });
  const std::array<const PartRef<Button>*, 10> buttons{&b1, &b2, &b3, &b4, &b5,
                                                       &b6, &b7, &b8, &b9, &b10};
  // n is captured by value, so each handler keeps its own level number after the loop has moved
  // on. The handlers do not look at the lock keys themselves.
  for (int n = 1; n <= 10; ++n)
    on_click(*this, *buttons[n - 1], "b" + std::to_string(n),
                        [this, n] { levelmenu::start_parking_level(services(), loading, n); });
}

void levelsparkingGarage::buy_all() {
  SettingsStore& store = services().store();
  // Everything is bought already: a second purchase would take the coins for
  // nothing, so the offer only closes.
  if (store.get_string("lockAll") == "1") {
    // Both objects are hidden here as after a purchase, so the screen ends up the same whether the
    // levels were bought just now or earlier.
    lockAll.set_active(false);
    locknot.set_active(false);
    return;
  }
  // The comparison is strict, so a balance of exactly 100000 is enough, while 99999 shows notmany.
  // This branch returns before any coins or marks are touched, and lockAll stays as it is so the
  // offer can be tried again.
  if (store.get_int("AllScore") < buy_all_price) {
    notmany.set_active(true);
    locknot.set_active(false);
    return;
  }
  // The price is passed negated because add_coins takes the amount to add.
  add_coins(store, -buy_all_price);
  lockAll.set_active(false);
  locknot.set_active(false);
  // From here on the check at the top of this method stops a second charge, and on_start hides
  // lockAll.
  store.set_string("lockAll", "1");
}

}  // namespace zd
