#include "garage/createCar.hpp"

#include "garage/car_choice.hpp"

namespace zd {

void createCar::describe(TypeBuilder<createCar>& t) {
  t.field("Id", &createCar::Id);
  t.field("Cars", &createCar::Cars);
  t.field("point", &createCar::point);
}

void createCar::on_create() {
  if (Cars.empty()) {
    services().log().warning("createCar: no cars to create");
    return;
  }
  Id = garage::stored_car_within(services(), "createCar", "Cars", Cars.size());
  services().scenes().instantiate(Cars[Id], point.position(), point.rotation());
}

}  // namespace zd
