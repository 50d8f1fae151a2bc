// Cached world transforms must answer exactly what walking up the parent
// chain answers, after any change anywhere above an object, once the cache
// has been filled by an earlier question.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/object_table.hpp"

namespace zd {
namespace {

// World position, rotation and per-axis scale of one object, as walk_up works them out for
// comparison with the table's answers.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
};

// The uncached answer, computed from the local transforms alone.
Pose walk_up(const ObjectTable& t, uint32_t i) {
  const ObjectRecord& r = t.at(i);
  // A root's local transform is its world transform, which ends the recursion.
  if (r.parent == kNoObject) return {r.position, r.rotation, r.scale};
  const Pose up = walk_up(t, r.parent);
  // The offset is scaled by the parent first, then turned, then shifted. The leaf's local z of 3
  // under the middle's scale of 2 becomes 6 before any turn.
  const Vec3 scaled{r.position.x * up.scale.x, r.position.y * up.scale.y, r.position.z * up.scale.z};
  // Scales multiply axis by axis without regard to rotation, so a turned child under an unevenly
  // scaled parent gets no skew. The table has to follow the same rule to agree.
  return {up.position + up.rotation * scaled, (up.rotation * r.rotation).normalized(),
          {up.scale.x * r.scale.x, up.scale.y * r.scale.y, up.scale.z * r.scale.z}};
}

void expect_near(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// Rotations equal up to sign, as q and -q turn alike.
void expect_near(Quat a, Quat b, const std::string& what) {
  // For unit quaternions this is the cosine of half the angle between the two turns, so the
  // tolerance lets through a difference of about 1.6 degrees.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4) << what;
}

// root -> mid -> leaf, and a second root with a child of its own.
struct Family {
  ObjectTable t;
  uint32_t root, mid, leaf, other, other_kid;
  // Parents are made before their children, since fresh links to an index that must already exist.
  // The turns, the middle's scale of 2 and the uneven scale of the other root make a wrong order
  // of operations show up in the numbers.
  Family() {
    root = fresh({1, 0, 0}, Quat::euler({0, 30, 0}), {1, 1, 1}, kNoObject);
    mid = fresh({0, 2, 0}, Quat::euler({10, 0, 0}), {2, 2, 2}, root);
    leaf = fresh({0, 0, 3}, Quat{}, {1, 1, 1}, mid);
    other = fresh({-5, 0, 0}, Quat::euler({0, -90, 0}), {0.5f, 1, 1}, kNoObject);
    other_kid = fresh({4, 0, 0}, Quat{}, {1, 1, 1}, other);
  }
  // Writes the record directly, without the setters or note_change. That works here because no
  // world pose has been asked for yet, so there is no cached answer to go stale.
  uint32_t fresh(Vec3 p, Quat q, Vec3 s, uint32_t parent) {
    const uint32_t i = t.take();
    if (parent != kNoObject) t.link(i, parent);
    t.at(i).position = p;
    t.at(i).rotation = q;
    t.at(i).scale = s;
    return i;
  }
  // Asking for the poses also fills the cache, so a call before a change prepares the call after
  // it.
  void check_all(const std::string& when) {
    for (uint32_t i = 0; i < t.size(); ++i) {
      // The loop goes over slots, and a released one has no pose to compare.
      if (!t.live(i)) continue;
      const Pose want = walk_up(t, i);
      const std::string what = when + ", object " + std::to_string(i);
      expect_near(t.world_position(i), want.position, what + " position");
      expect_near(t.world_rotation(i), want.rotation, what + " rotation");
      expect_near(t.world_scale(i), want.scale, what + " scale");
    }
  }
};

TEST(ObjectTable, CachedWorldTransformsFollowEveryChangeAbove) {
  struct Case {
    const char* name;
    std::function<void(Family&)> change;
  };
  // Each change runs on a family whose poses have all been asked for. A cached pose that the
  // change fails to renew then differs from walk_up in the second check.
  const std::vector<Case> cases = {
      {"root moved", [](Family& f) { f.t.set_local_position(f.root, {7, 1, -2}); }},
      {"root rotated", [](Family& f) { f.t.set_local_rotation(f.root, Quat::euler({0, 120, 0})); }},
      {"root scaled", [](Family& f) { f.t.set_local_scale(f.root, {3, 1, 0.5f}); }},
      {"middle moved", [](Family& f) { f.t.set_local_position(f.mid, {1, 1, 1}); }},
      {"middle rotated", [](Family& f) { f.t.set_local_rotation(f.mid, Quat::euler({0, 0, 45})); }},
      {"middle scaled", [](Family& f) { f.t.set_local_scale(f.mid, {1, 4, 1}); }},
      {"root placed in the world", [](Family& f) { f.t.set_world_position(f.root, {0, 9, 0}); }},
      {"middle turned in the world",
       [](Family& f) { f.t.set_world_rotation(f.mid, Quat::euler({0, 45, 0})); }},
      {"leaf moved under the other root", [](Family& f) { f.t.set_parent(f.leaf, f.other); }},
      {"middle lifted to the top", [](Family& f) { f.t.set_parent(f.mid, kNoObject); }},
      {"root hung under the other's child", [](Family& f) { f.t.set_parent(f.root, f.other_kid); }},
      {"middle moved under the other, staying put",
       [](Family& f) { f.t.set_parent_keep_world(f.mid, f.other); }},
      {"two changes in a row",
       [](Family& f) {
         // Nothing is asked between the two changes, so the leaf has to pick up a move two levels
         // up and a new scale one level up in a single answer.
         f.t.set_local_position(f.root, {0, 0, 10});
         f.t.set_local_scale(f.mid, {0.5f, 0.5f, 0.5f});
       }},
  };
  for (const Case& c : cases) {
    // A new family for each case keeps one change from affecting the next.
    Family f;
    f.check_all(std::string(c.name) + ", before");  // fills every cache
    c.change(f);
    f.check_all(std::string(c.name) + ", after");
  }
}

TEST(ObjectTable, ReparentKeepingWorldLeavesThePoseAlone) {
  Family f;
  const Vec3 p = f.t.world_position(f.leaf);
  const Quat q = f.t.world_rotation(f.leaf);
  // The pose is read before this call, as afterwards only the new one can be asked for. World
  // scale is not compared: the new parent chain is scaled by 0.5, 1, 1 instead of 2, 2, 2.
  f.t.set_parent_keep_world(f.leaf, f.other_kid);
  EXPECT_EQ(f.t.at(f.leaf).parent, f.other_kid);
  expect_near(f.t.world_position(f.leaf), p, "position");
  expect_near(f.t.world_rotation(f.leaf), q, "rotation");
  // Both ends of the link must change: the old parent's child list loses the leaf and the new
  // parent's gains it.
  EXPECT_TRUE(f.t.at(f.mid).children.empty());
  EXPECT_EQ(f.t.at(f.other_kid).children, std::vector<uint32_t>{f.leaf});
}

TEST(ObjectTable, WorldPlacementUnderATurnedScaledParentIsKept) {
  Family f;
  // The leaf's parent is turned and scaled by 2, so the world value has to be converted to a local
  // one before it is stored.
  f.t.set_world_position(f.leaf, {3, -2, 8});
  f.t.set_world_rotation(f.leaf, Quat::euler({0, 0, 60}));
  // Checked after the rotation was set, so this also shows that turning the object leaves its
  // position alone.
  expect_near(f.t.world_position(f.leaf), {3, -2, 8}, "position");
  expect_near(f.t.world_rotation(f.leaf), Quat::euler({0, 0, 60}), "rotation");
  f.check_all("after placing");
}

TEST(ObjectTable, AReusedSlotForgetsTheCachedPoseOfItsOldObject) {
  Family f;
  f.check_all("before");
  // The middle object goes, and its child with it, as the world removes them.
  f.t.detach(f.mid);
  // The child is released before its parent. The detach above has already taken the middle off the
  // root's child list, so the root keeps no index of a freed slot.
  f.t.release(f.leaf);
  f.t.release(f.mid);
  EXPECT_FALSE(f.t.live(f.mid));
  EXPECT_TRUE(f.t.at(f.root).children.empty());

  const uint32_t again = f.t.take();
  // Two slots are free and either may come back, so the test does not depend on which.
  EXPECT_TRUE(again == f.mid || again == f.leaf) << "the table should take a freed slot first";
  EXPECT_EQ(f.t.at(again).parent, kNoObject);
  expect_near(f.t.world_position(again), {0, 0, 0}, "a fresh object sits at the origin");
  expect_near(f.t.world_scale(again), {1, 1, 1}, "a fresh object is unscaled");
  f.t.at(again).position = {2, 2, 2};
  // Writing through at() goes past the setters, and the checks above have already cached the
  // origin. Without this call the next question could still answer 0, 0, 0.
  f.t.note_change(again);
  expect_near(f.t.world_position(again), {2, 2, 2}, "a fresh object's own position");
}

TEST(ObjectTable, GenerationsMoveOnSoOldHandlesFindNothing) {
  ObjectTable t;
  const uint32_t i = t.take();
  // A handle is an index together with a generation; find answers only when both match.
  const uint32_t g = t.at(i).generation;
  ASSERT_NE(t.find(i, g), nullptr);
  t.release(i);
  EXPECT_EQ(t.find(i, g), nullptr);
  // Only one slot was ever taken, so it must come back. The index is then the same as before, and
  // only the generation tells the new object from the old.
  EXPECT_EQ(t.take(), i);
  EXPECT_NE(t.at(i).generation, g);
  EXPECT_EQ(t.find(i, g), nullptr);
  EXPECT_NE(t.find(i, t.at(i).generation), nullptr);
  // An index past the last slot answers null as well.
  EXPECT_EQ(t.find(i + 1, 1), nullptr);
}

TEST(ObjectTable, AChangeStampsTheObjectAndEverythingBelowOnly) {
  Family f;
  const uint64_t before = f.t.change_count();
  f.t.set_local_position(f.mid, {0, 1, 0});
  EXPECT_GT(f.t.change_count(), before);
  // An object's stamp is the table's count as of its latest change, so the moved object and its
  // child both carry the current count, while the parent and the other family keep lower ones.
  EXPECT_EQ(f.t.at(f.mid).changed, f.t.change_count());
  EXPECT_EQ(f.t.at(f.leaf).changed, f.t.change_count());
  EXPECT_LT(f.t.at(f.root).changed, f.t.change_count());
  EXPECT_LT(f.t.at(f.other).changed, f.t.change_count());
}

}  // namespace
}  // namespace zd
