// The world digest: equal runs give equal digests, and each kind of state it
// promises to cover changes it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.hpp"
#include "engine/seeding.hpp"
#include "engine/world_hash.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Makes the seed visible in the world: the number drawn at start is kept in a described field, so
// different draws lead to different digests. The label gives the tests a text field to change.
class Roller : public Component {
 public:
  int32_t rolled = 0;
  std::string label = "r";
  static void describe(TypeBuilder<Roller>& t) {
    t.field("rolled", &Roller::rolled);
    t.field("label", &Roller::label);
  }
  void on_start() override { rolled = services().random().uniform(0, 1'000'000); }
};

// Throws if the id is unknown, so a mistyped id ends the test rather than passing quietly.
SceneObject by_id(Engine& e, const std::string& id) { return e.scene_context()->ids.at(id); }

class WorldHashTest : public ::testing::Test {
 protected:
  // The scene has a parent with a component, a child with its own position, and a separate tagged
  // object, so each change below has something to act on.
  WorldHashTest() {
    types.add<Roller>("Roller");
    game.add_scene("main", {{"objects",
                             {{{"name", "a"}, {"id", "a"}, {"components", {{{"type", "Roller"}}}},
                               {"children", {{{"name", "child"}, {"id", "child"}, {"position", {1, 2, 3}}}}}},
                              {{"name", "b"}, {"id", "b"}, {"tag", "Player"}}}}});
  }
  // Seeding comes before the engine is built, because the parts are moved into it. The three
  // frames let on_start run, so the seeded draw is already part of the state when the digest is
  // taken.
  std::unique_ptr<Engine> make(uint64_t seed) {
    PlatformParts parts = testing::test_parts(&store);
    seed_platform(parts, seed, false);
    auto e = std::make_unique<Engine>(types, game.data(), std::move(parts));
    // The load returns an error if there is one, so false means success.
    EXPECT_FALSE(e->load_scene_now("main"));
    for (int i = 0; i < 3; ++i) e->run_frame();
    return e;
  }

  TypeRegistry types;
  testing::TestGame game;
  testing::MemoryStore* store = nullptr;
};

TEST_F(WorldHashTest, EqualSeededRunsGiveEqualHashesAndOtherSeedsDiffer) {
  auto first = make(7);
  auto second = make(7);
  auto other = make(8);
  EXPECT_EQ(world_hash(*first), world_hash(*second));
  EXPECT_NE(world_hash(*first), world_hash(*other));
  EXPECT_EQ(world_hash(*first), world_hash(*first)) << "reading the hash must not change the world";
}

TEST_F(WorldHashTest, EveryKindOfStateChangesTheHash) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> change;
  };
  // Each change is small and stands alone. The position moves by only 0.0001, which a digest of
  // coarsely rounded values would miss. The two store cases are compared with the base, not with
  // each other.
  const std::vector<Case> cases = {
      {"position", [](Engine& e) { by_id(e, "child").set_local_position({1, 2, 3.0001f}); }},
      {"rotation", [](Engine& e) { by_id(e, "b").set_local_rotation(Quat::euler(0, 1, 0)); }},
      {"scale", [](Engine& e) { by_id(e, "b").set_local_scale({1, 1, 2}); }},
      {"active flag", [](Engine& e) { by_id(e, "child").set_active(false); }},
      {"parent active", [](Engine& e) { by_id(e, "a").set_active(false); }},
      {"field", [](Engine& e) { by_id(e, "a").get_component<Roller>()->label = "s"; }},
      {"store integer", [](Engine& e) { e.store().set_int("coins", 1); }},
      {"store text", [](Engine& e) { e.store().set_string("coins", "1"); }},
      {"removal", [](Engine& e) {
         // Removal waits for the end of the step, so end_step is needed before the digest can show
         // it.
         by_id(e, "b").remove();
         e.end_step();
       }},
  };
  auto base_engine = make(3);
  const uint64_t base = world_hash(*base_engine);
  for (const auto& c : cases) {
    // A fresh engine for each case keeps changes from piling up. The check against the base before
    // the change shows that any later difference comes from that change alone.
    auto e = make(3);
    ASSERT_EQ(world_hash(*e), base) << c.what;
    c.change(*e);
    EXPECT_NE(world_hash(*e), base) << c.what;
  }
}

TEST(HashHex, SixteenLowerCaseDigitsWithLeadingZeros) {
  // 64 bits make 16 digits of 4 bits each, so the two digits of ab are padded with 14 zeros.
  EXPECT_EQ(hash_hex(0xab), "00000000000000ab");
  EXPECT_EQ(hash_hex(0xFEDCBA9876543210ull), "fedcba9876543210");
  EXPECT_EQ(hash_hex(UINT64_MAX), "ffffffffffffffff");
}

TEST(Seeding, OneSeedFixesTheDrawsAndTheClockStart) {
  // Starts from empty parts, so the generator must come from seed_platform itself. Eight draws are
  // compared as a list, since a single draw could match by chance under two seeds.
  auto draws = [](uint64_t seed) {
    PlatformParts parts;
    seed_platform(parts, seed, false);
    std::vector<int32_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(parts.random->uniform(0, 1'000'000'000));
    return out;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));
  // Seeds that differ only in the high half are different seeds.
  EXPECT_NE(draws(1), draws(1 + (1ull << 32)));

  PlatformParts parts;
  seed_platform(parts, 1, false);
  // Stops here if no clock was made, as the lines below read through it.
  ASSERT_TRUE(parts.clock);
  const LocalDateTime start = parts.clock->now();
  EXPECT_EQ(start.ticks, seeded_clock_start().ticks);
  EXPECT_EQ(start.offset_minutes, 0);
  EXPECT_EQ(parts.clock->utc_unix_seconds(), 1767268800);  // 2026-01-01T12:00:00Z

  PlatformParts kept = testing::test_parts();
  const int64_t before = kept.clock->utc_unix_seconds();
  // With true as the last argument the clock already in the parts is kept; with false, as above,
  // it is replaced by the seeded one.
  seed_platform(kept, 1, true);
  EXPECT_EQ(kept.clock->utc_unix_seconds(), before);
}

}  // namespace
}  // namespace zd
