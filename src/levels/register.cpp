/*
 * Enters the six level menu and parking types in the registry, each under a text that equals its
 * class name. A further type needs its include and an add line here.
 */
#include "levels/register.hpp"

#include "levels/levelsmanager.hpp"
#include "levels/levelspack1.hpp"
#include "levels/levelsparkingGarage.hpp"
#include "levels/levelsparkingGaragetow.hpp"
#include "levels/levelsparkingscen.hpp"
#include "levels/notsone.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_levels(TypeRegistry& types) {
  types.add<levelsmanager>("levelsmanager");
  types.add<levelspack1>("levelspack1");
  types.add<levelsparkingGarage>("levelsparkingGarage");
  types.add<levelsparkingGaragetow>("levelsparkingGaragetow");
  types.add<levelsparkingscen>("levelsparkingscen");
  types.add<notsone>("notsone");
}

}  // namespace zd
