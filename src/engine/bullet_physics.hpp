#pragma once
// The physics of one engine, on Bullet. Every physics step it follows the
// world (colliders and movers of objects active in the hierarchy, where
// their objects are now), simulates dynamic bodies under gravity, finds
// which pairs touch and delivers trigger enter/stay/exit and collision begin
// through the world. Casts and mover moves between steps see the world as it
// is at the moment of the call.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/world.hpp"
#include "platform/physics.hpp"

namespace zd {

namespace bullet {
enum class Kind { Collider, Mover };
struct Entry;
struct EntrySpec;
struct Simulation;
class Vehicles;
}  // namespace bullet

class BulletPhysics final : public Physics {
 public:
  explicit BulletPhysics(World& world);
  ~BulletPhysics() override;
  BulletPhysics(const BulletPhysics&) = delete;
  BulletPhysics& operator=(const BulletPhysics&) = delete;

  // One physics step of `dt` seconds, events included.
  void step(float dt);
  // Forgets every object and overlap without a word: the scene is gone.
  void reset();

  std::optional<PhysicsHit> linecast(Vec3 from, Vec3 to, LayerMask mask) override;
  std::optional<PhysicsHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                    LayerMask mask) override;
  std::vector<PhysicsHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                      LayerMask mask) override;
  std::optional<Ray> screen_point_to_ray(Vec2 screen_point, Vec2 screen_size) override;
  CollisionFlags move(const SceneObject& object, Vec3 displacement,
                      const std::function<void(const PhysicsHit&)>& on_hit) override;
  bool is_grounded(const SceneObject& object) const override;
  // Vehicles (bullet_vehicle.cpp).
  void set_vehicle(const SceneObject& object, const VehicleSetup& setup) override;
  void remove_vehicle(const SceneObject& object) override;
  void command_vehicle(const SceneObject& object, const std::vector<WheelCommand>& wheels) override;
  std::optional<VehicleState> vehicle_state(const SceneObject& object) const override;
  void stop_body(const SceneObject& object) override;

  // How many collision objects follow the world now.
  size_t object_count() const { return entries_.size(); }

 private:
  using Kind = bullet::Kind;
  using EntryKey = std::pair<uint64_t, Kind>;
  // Two objects, the earlier in scene order first.
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Contact {
    SceneObject first, second;
    uint32_t first_rank = 0, second_rank = 0;
    bool trigger = false;        // a trigger volume of one overlaps the other
    bool first_is_volume = true; // which of them is the volume
    bool solid = false;          // two solid colliders touch
  };
  struct Event;

  void sync();
  void follow(const SceneObject& o, Kind kind, uint32_t rank, uint64_t epoch);
  std::unique_ptr<bullet::Entry> build(const SceneObject& o, Kind kind, const bullet::EntrySpec& spec);
  void remove(bullet::Entry& e);
  void write_back_dynamic();
  std::map<PairKey, Contact> find_contacts();
  void deliver(std::map<PairKey, Contact> now);
  bool live(const SceneObject& o) const;
  bool doomed(const SceneObject& o) const;
  bullet::Entry* mover_entry(const SceneObject& o);
  // The entry of the object's own collider, if it has one.
  bullet::Entry* chassis_entry(const SceneObject& o);
  std::vector<PhysicsHit> cast(Vec3 from, Vec3 direction, float length, LayerMask mask);

  World& world_;
  std::unique_ptr<bullet::Simulation> sim_;
  std::unique_ptr<bullet::Vehicles> vehicles_;
  std::map<EntryKey, std::unique_ptr<bullet::Entry>> entries_;
  std::map<PairKey, Contact> contacts_;  // as the last step found them
  uint64_t epoch_ = 0;
  size_t dynamic_count_ = 0;
};

}  // namespace zd
