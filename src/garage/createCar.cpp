/*
 * Puts the selected car into a level, using the index the garage left in the store; ownership is
 * not checked here.
 */
#include "garage/createCar.hpp"

#include "garage/car_choice.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void createCar::describe(TypeBuilder<createCar>& t) {
  t.summary("A level's car spawner: creates the car last shown in the garage at the level's start point as soon as it is created, so the car is there before any component of the level starts and looks for it by its tag.");
  t.field("Id", &createCar::Id).doc("index of the car created");
  t.field("Cars", &createCar::Cars).doc("the level's cars, in the same order as the garage's cars");
  t.field("point", &createCar::point).doc("the level's start point");
}

void createCar::on_create() {
  // An empty list must stop here, since the lookup would still return index 0.
  if (Cars.empty()) {
    services().log().warning("createCar: no cars to create");
    return;
  }
  // The index carries over only because both lists share one order: a stored CarID of 2 means
  // Cars[2] here.
  Id = garage::stored_car_within(services(), "createCar", "Cars", Cars.size());
  services().scenes().instantiate(Cars[Id], point.position(), point.rotation());
}

}  // namespace zd
