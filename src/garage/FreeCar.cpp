/*
 * Writes the owned mark for one configured car while the garage is being created.
 */
#include "garage/FreeCar.hpp"

#include "garage/car_choice.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void FreeCar::describe(TypeBuilder<FreeCar>& t) {
  t.summary("Gives a new player one car for nothing: the garage marks it bought as soon as it is created, with the same mark a purchase writes.");
  t.field("car", &FreeCar::car).doc("index of the free car");
}

void FreeCar::on_create() {
  SettingsStore& store = services().store();
  if (car < 0) {
    services().log().warning("FreeCar: there is no car " + std::to_string(car));
    return;
  }
  // Writes only when the stored value is not yet the mark: for car 0, the key Car0 becomes 3.
  if (!garage::is_owned(store, car)) store.set_int(garage::owned_key(car), garage::owned_mark);
}

}  // namespace zd
