/*
 * Keeps three things in step for the car at ID: the copy on the stage, the stored selection and
 * the panels for owned or not owned. on_start reads the stored index; NextCar and PrevCar move ID
 * by one and hand over to show_car, which writes it back. SelectCar checks ownership, then price,
 * then balance before it changes the store. Ownership, selection and coins live in the settings
 * store, where other garage components and the levels read them.
 */
#include "garage/CarSelectNew.hpp"

#include <limits>
#include <string>

#include "garage/car_choice.hpp"
#include "state/coins.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

// Does nothing when the label refers to no text component, so a label may be left unset.
void set_label(const PartRef<TextLabel>& label, int32_t value) {
  if (TextLabel* l = label.get()) l->text = std::to_string(value);
}

}  // namespace

void CarSelectNew::describe(TypeBuilder<CarSelectNew>& t) {
  t.summary("The garage's car selector: shows one car at a time on the stage, browses without wrapping around, shows the balance and the shown car's price, and buys the shown car. Every browse step stores the shown car as the one the next level creates, owned or not; the garage's play lock keeps a car that is not owned from being driven.");
  t.field("cars", &CarSelectNew::cars).doc("the cars, indexed from 0; the shown car is a copy of one entry");
  t.field("point", &CarSelectNew::point).doc("where the shown car is created");
  t.field("Values", &CarSelectNew::Values).doc("price of each car in coins, same index as cars");
  t.field("Lock", &CarSelectNew::Lock).doc("lock cover, shown while the shown car is not owned");
  t.field("Shop", &CarSelectNew::Shop).doc("shown when a purchase is refused for lack of coins");
  t.field("asli", &CarSelectNew::asli).doc("the garage's main interface, hidden together with showing Shop");
  t.field("select", &CarSelectNew::select).doc("shown while the shown car is owned");
  t.field("playlock", &CarSelectNew::playlock).doc("shown while the shown car is not owned, and after a refused purchase");
  t.field("upgradet", &CarSelectNew::upgradet).doc("shown while the shown car is owned");
  t.field("changecolor", &CarSelectNew::changecolor).doc("hidden while the shown car is not owned; this component never shows it");
  t.field("ID", &CarSelectNew::ID).doc("index of the shown car");
  t.field("AllScore", &CarSelectNew::AllScore).doc("shows the coin balance");
  t.field("AllScore2", &CarSelectNew::AllScore2).doc("second display of the coin balance");
  t.field("CarValue", &CarSelectNew::CarValue).doc("shows the price of the shown car");
  t.op("NextCar", &CarSelectNew::NextCar);
  t.op("PrevCar", &CarSelectNew::PrevCar);
  t.op("SelectCar", &CarSelectNew::SelectCar);
  t.op("ToggleObject", &CarSelectNew::ToggleObject);
  t.op("scoreb", &CarSelectNew::scoreb);
}

void CarSelectNew::on_start() {
  // Comes before the empty check, so the balance is refreshed even without cars: first after 1
  // second, then every 2.
  invoke_repeating("scoreb", 1, 2);
  // stored_car_within returns 0 as its fallback, which would index past the end of an empty list.
  if (cars.empty()) {
    services().log().warning("CarSelectNew: no cars to show");
    return;
  }
  ID = garage::stored_car_within(services(), "CarSelectNew", "cars", cars.size());
  services().scenes().instantiate(cars[ID], point.position(), point.rotation());
  show_price();
  if (garage::is_owned(services().store(), ID))
    show_owned_state();
  else
    show_not_owned_state();
}

void CarSelectNew::NextCar() {
  if (cars.empty()) return;
  // The cast keeps the comparison signed: an unsigned one would read an ID of -1 as a huge number
  // and not advance it. With three cars, ID 2 stays 2 and the same car is created anew.
  if (ID < static_cast<int32_t>(cars.size()) - 1) ++ID;
  show_car();
}

void CarSelectNew::PrevCar() {
  if (cars.empty()) return;
  if (ID > 0) --ID;
  show_car();
}

void CarSelectNew::show_car() {
  // `ID` is a public field: other code may have set it to anything.
  if (ID < 0 || static_cast<size_t>(ID) >= cars.size()) {
    services().log().warning("CarSelectNew: car " + std::to_string(ID) + " is not in cars; showing car 0");
    ID = 0;
  }
  SettingsStore& store = services().store();
  // Written after the range check above, so the store receives the corrected index.
  store.set_int(garage::selected_car_key, ID);
  // The old car goes before the new one is created; the other way round, the search by tag could
  // find the new one.
  if (SceneObject shown = services().scenes().find_with_tag("Player")) shown.remove();
  services().scenes().instantiate(cars[ID], point.position(), point.rotation());
  if (garage::is_owned(store, ID))
    show_owned_state();
  else
    show_not_owned_state();
  show_price();
}

void CarSelectNew::SelectCar() {
  if (cars.empty()) return;
  SettingsStore& store = services().store();
  // A car bought once stays bought; buying it again would only take the
  // player's coins.
  if (garage::is_owned(store, ID)) {
    show_owned_state();
    return;
  }
  const std::optional<int32_t> cost = price();
  // A car without an entry in Values cannot be bought; price has already logged the reason.
  if (!cost) return;
  // A price equal to the balance is accepted: with 500 coins a car for 500 can be bought, which
  // leaves 0.
  if (*cost > store.get_int("AllScore", 0)) {
    playlock.set_active(true);
    Shop.set_active(true);
    asli.set_active(false);
    select.set_active(false);
    upgradet.set_active(false);
    changecolor.set_active(false);
    return;
  }
  store.set_int(garage::owned_key(ID), garage::owned_mark);
  // The one price that has no negation would charge INT32_MAX + 1; the
  // balance saturates either way.
  add_coins(store, *cost == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -*cost);
  Lock.set_active(false);
  select.set_active(true);
  playlock.set_active(false);
  upgradet.set_active(true);
  // Only this balance label is refreshed at once; AllScore2 follows at the next scoreb call.
  set_label(AllScore, store.get_int("AllScore", 0));
}

void CarSelectNew::ToggleObject(SceneObject tem) { tem.set_active(!tem.active_self()); }

void CarSelectNew::scoreb() {
  SettingsStore& store = services().store();
  set_label(AllScore, store.get_int("AllScore", 0));
  set_label(AllScore2, store.get_int("AllScore", 0));
}

void CarSelectNew::show_owned_state() {
  Lock.set_active(false);
  select.set_active(true);
  playlock.set_active(false);
  upgradet.set_active(true);
}

void CarSelectNew::show_not_owned_state() {
  playlock.set_active(true);
  upgradet.set_active(false);
  changecolor.set_active(false);
  Lock.set_active(true);
  select.set_active(false);
}

// Without a price, CarValue keeps its earlier text.
void CarSelectNew::show_price() {
  if (const std::optional<int32_t> cost = price()) set_label(CarValue, *cost);
}

std::optional<int32_t> CarSelectNew::price() {
  if (ID >= 0 && static_cast<size_t>(ID) < Values.size()) return Values[ID];
  services().log().warning("CarSelectNew: car " + std::to_string(ID) + " has no price in Values");
  return std::nullopt;
}

}  // namespace zd
