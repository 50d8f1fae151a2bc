/*
 * Adds the four driving component types to the registry, each under its own class name as text.
 */
#include "drive/register.hpp"

#include "drive/CarDrive.hpp"
#include "drive/ChaseCamera.hpp"
#include "drive/DrivePad.hpp"
#include "drive/DriveRules.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_drive(TypeRegistry& types) {
  types.add<CarDrive>("CarDrive");
  types.add<DriveRules>("DriveRules");
  types.add<DrivePad>("DrivePad");
  types.add<ChaseCamera>("ChaseCamera");
}

}  // namespace zd
