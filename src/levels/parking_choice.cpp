/*
 * Stores the choice before asking for the scene, because levelsparkingscen reads it at creation.
 */
#include "levels/parking_choice.hpp"

#include <string>

namespace zd::levelmenu {

void start_parking_level(Services& services, const SceneObject& loading, int number) {
  services.store().set_string(parking_key, std::to_string(number));
  services.scenes().load(parking_scene);
  loading.set_active(true);
}

}  // namespace zd::levelmenu
