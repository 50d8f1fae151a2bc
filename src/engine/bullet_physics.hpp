#pragma once
// The physics of one engine, on Bullet. Every physics step it follows the
// world (colliders and movers of objects active in the hierarchy, where
// their objects are now), simulates dynamic bodies under gravity, finds
// which pairs touch and delivers trigger enter/stay/exit and collision begin
// through the world. Casts and mover moves between steps see the world as it
// is at the moment of the call.
//
// Following the world costs nothing for objects that did not change: the
// world stamps every object that moves, scales, switches on or off or is
// marked for removal, and only those are looked at again (a collider's own
// settings are read again then too). What touches is
// read from the contacts Bullet found during the step itself. Scenery sleeps
// in Bullet until the backend moves it; objects that move under code are
// awake for the step after each move.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/world.hpp"
#include "platform/physics.hpp"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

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
  size_t object_count() const { return entry_count_; }

  // For parts of the backend that work on Bullet itself (a raycast
  // vehicle): the dynamics world, and the rigid body of the object's own
  // collider as the world is now (null unless it is a dynamic body).
  btDiscreteDynamicsWorld& dynamics();
  btRigidBody* rigid_body_of(const SceneObject& object);
  // The entry of the object's own collider, as the latest sync left it.
  bullet::Entry* chassis_entry(const SceneObject& object);

 private:
  // A hit of a cast with the scene order of what it hit, for ties.
  struct CastHit {
    PhysicsHit hit;
    uint32_t rank = 0;
  };
  static bool nearer(const CastHit& a, const CastHit& b) {
    return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.rank < b.rank;
  }

  using Kind = bullet::Kind;
  // Two objects, the earlier in scene order first.
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Contact {
    SceneObject first, second;
    uint32_t first_rank = 0, second_rank = 0;
    bool trigger = false;        // a trigger volume of one overlaps the other
    bool first_is_volume = true; // which of them is the volume
    bool solid = false;          // two solid colliders touch
  };
  // Sorted by key; kept between steps so that no step allocates.
  using ContactList = std::vector<std::pair<PairKey, Contact>>;
  struct Event {
    enum class Type { Exit, Enter, Stay, Begin };
    Type type;
    PairKey key;
    Contact contact;
  };
  // What the backend keeps for one object slot of the world.
  struct Slot {
    uint64_t stamp = 0;      // the object's change count when last followed
    uint64_t listed = 0;     // the world's physical version that listed it
    uint32_t rank = 0;       // place in scene order among physical objects
    std::unique_ptr<bullet::Entry> entries[2];  // by Kind
  };
  struct EntryRef {
    uint32_t index;
    Kind kind;
  };

  void sync();
  void relist();
  void follow(uint32_t index, Slot& slot, const ObjectRecord& r);
  std::unique_ptr<bullet::Entry> build(const SceneObject& o, Kind kind, const bullet::EntrySpec& spec);
  void place(bullet::Entry& e, Vec3 position, Quat rotation);
  void wake(bullet::Entry& e);
  void settle_woken();
  void remove(std::unique_ptr<bullet::Entry>& e);
  void write_back_dynamic();
  void find_contacts();
  void deliver();
  bool live(const SceneObject& o) const;
  bool doomed(const SceneObject& o) const;
  bullet::Entry* entry(const SceneObject& o, Kind kind) const;
  void cast(Vec3 from, Vec3 direction, float length, LayerMask mask);
  std::optional<PhysicsHit> nearest_hit() const;

  World& world_;
  std::unique_ptr<bullet::Simulation> sim_;
  std::unique_ptr<bullet::Vehicles> vehicles_;
  std::vector<Slot> slots_;          // by object index
  std::vector<uint32_t> physical_;   // object indices with colliders or movers, scene order
  uint64_t listed_version_ = 0;      // the world's physical version of `physical_`
  bool listed_ = false;
  uint64_t synced_changes_ = 0;      // the world's change count at the latest sync
  size_t entry_count_ = 0;
  std::vector<bullet::Entry*> dynamic_;  // entries simulated under gravity
  std::vector<EntryRef> woken_;          // placed since the latest step
  ContactList contacts_;                 // as the last step found them
  ContactList found_, next_;             // scratch of the step
  std::vector<Event> events_;            // scratch of the step
  std::vector<const btCollisionObject*> cast_candidates_;  // scratch of a cast
  std::vector<CastHit> cast_hits_;                         // scratch of a cast
};

}  // namespace zd
