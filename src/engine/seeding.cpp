/*
 * Turns one seed into a run's random source and gives its wall clock a fixed start.
 */
#include "engine/seeding.hpp"

#include <random>
#include <stdexcept>

#include "engine/wall_clock.hpp"
#include "platform/datetime.hpp"

namespace zd {

LocalDateTime seeded_clock_start() {
  const auto parsed = parse_iso8601(kSeededClockStart);
  if (!parsed) throw std::logic_error("the seeded clock start does not parse");
  // A start time without an offset counts as UTC.
  return LocalDateTime{parsed->ticks, parsed->offset_minutes.value_or(0)};
}

std::unique_ptr<ScriptableRandom> seeded_random(uint64_t seed) {
  return std::make_unique<ScriptableRandom>(ScriptableRandom::from_seed64(seed));
}

void seed_platform(PlatformParts& parts, uint64_t seed, bool keep_clock) {
  parts.random = seeded_random(seed);
  if (!keep_clock) parts.clock = std::make_unique<ScriptedClock>(seeded_clock_start());
}

uint64_t fresh_seed() {
  std::random_device device;
  // Joins two 32-bit draws; the cast comes first because shifting a 32-bit value by 32 is
  // undefined.
  return (static_cast<uint64_t>(device()) << 32) | device();
}

}  // namespace zd
