#pragma once
// The platform parts of a game without a window: the scenario runner, the
// headless `run`, the data check and autoplay all build theirs here, so a
// seed or a clock means the same in each of them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.hpp"

namespace zd {

class SqliteStore;

struct HeadlessSetup {
  // The store file; empty gives a store that keeps nothing.
  std::filesystem::path store;
  // Told of the store once the engine has made it (with the engine's log).
  std::function<void(SqliteStore&)> on_store;
  // Fixes the random source and, when no clock below is chosen, the wall
  // clock's start.
  std::optional<uint64_t> seed;
  // A scripted wall clock standing at this local moment.
  std::optional<LocalDateTime> clock;
  // The machine's own running clock (the player's `run`).
  bool real_clock = false;
  // Parts that outlive one engine, such as a scenario's clock and random
  // draws that run on across a restart; the engine sees views of them.
  WallClock* shared_clock = nullptr;
  Random* shared_random = nullptr;
  std::string culture = "en-US";
};

// Precedence for the clock: shared, given moment, real, seeded start, then
// the machine's time standing still; for random draws: shared, seeded, then
// the machine's entropy.
PlatformParts headless_parts(const HeadlessSetup& setup);

// Forward to parts owned elsewhere.
class ClockView final : public WallClock {
 public:
  explicit ClockView(WallClock& c) : c_(c) {}
  LocalDateTime now() const override { return c_.now(); }
  int64_t utc_unix_seconds() const override { return c_.utc_unix_seconds(); }
  int32_t offset_at_utc(int64_t t) const override { return c_.offset_at_utc(t); }

 private:
  WallClock& c_;
};

class RandomView final : public Random {
 public:
  explicit RandomView(Random& r) : r_(r) {}
  int32_t uniform(int32_t min, int32_t max) override { return r_.uniform(min, max); }

 private:
  Random& r_;
};

}  // namespace zd
