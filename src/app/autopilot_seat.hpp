#pragma once
// The autopilot in the driver's seat of a running level: each frame it
// looks at the player's car, the course's driving line, the coins left and
// what the physics casts find ahead, and sets the player's controls on the
// input device for the next frame. Nothing else of the level is touched.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.hpp"
#include "platform/object.hpp"

namespace zd {

class CarDrive;
class Engine;

class AutopilotSeat {
 public:
  explicit AutopilotSeat(Engine& engine) : e_(engine) {}

  // Sets the controls for the next frame; the reason when it cannot (no
  // drivable car, no driving line).
  std::optional<std::string> drive();
  // The same decision without touching the input device, for a front end
  // that hands the controls on itself (the desktop player's input layer).
  std::optional<std::string> decide(Controls& out);
  // Lets go of every control.
  void release();

  SceneObject car() const { return car_; }
  const CarDrive* car_drive() const { return drive_; }
  const Autopilot* pilot() const { return pilot_.get(); }
  // How often the car put itself back on the road and the pilot rejoined.
  int rejoins() const { return rejoins_; }

 private:
  void find_car();
  void find_coins();

  Engine& e_;
  SceneObject car_;
  CarDrive* drive_ = nullptr;
  std::unique_ptr<Autopilot> pilot_;
  int32_t resets_seen_ = 0;
  int rejoins_ = 0;
  // The level's coins, found once: one that is picked up goes out of the
  // scene and drops out of what the pilot detours for.
  std::vector<SceneObject> coins_;
  bool coins_read_ = false;
  std::vector<Vec3> coin_places_;  // scratch of a frame
  // Where the latest look ahead found something solid, and those points
  // placed along the path.
  std::vector<Vec3> seen_;
  std::vector<Obstacle> obstacles_;
  unsigned looks_ = 0;
};

}  // namespace zd
