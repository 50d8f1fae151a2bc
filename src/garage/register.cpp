/*
 * Enters the garage's seven types in the registry, each under a text that equals its class name. A
 * further garage type needs both its include and its own add line here.
 */
#include "garage/register.hpp"

#include "garage/CarSelectNew.hpp"
#include "garage/CollisionRelay.hpp"
#include "garage/ColorChanger.hpp"
#include "garage/FreeCar.hpp"
#include "garage/createCar.hpp"
#include "garage/intentmyket.hpp"
#include "garage/itemsingarage.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_garage(TypeRegistry& types) {
  types.add<CarSelectNew>("CarSelectNew");
  types.add<createCar>("createCar");
  types.add<ColorChanger>("ColorChanger");
  types.add<itemsingarage>("itemsingarage");
  types.add<intentmyket>("intentmyket");
  types.add<FreeCar>("FreeCar");
  types.add<CollisionRelay>("CollisionRelay");
}

}  // namespace zd
