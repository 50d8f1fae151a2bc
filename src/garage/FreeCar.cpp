#include "garage/FreeCar.hpp"

#include "garage/car_choice.hpp"

namespace zd {

void FreeCar::describe(TypeBuilder<FreeCar>& t) { t.field("car", &FreeCar::car); }

void FreeCar::on_create() {
  SettingsStore& store = services().store();
  if (car < 0) {
    services().log().warning("FreeCar: there is no car " + std::to_string(car));
    return;
  }
  if (!garage::is_owned(store, car)) store.set_int(garage::owned_key(car), garage::owned_mark);
}

}  // namespace zd
