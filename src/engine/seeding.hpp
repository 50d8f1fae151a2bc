#pragma once
// Seeded runs: one number fixes every source of chance a run has, so a run
// that failed can be played again exactly.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/random.hpp"

namespace zd {

// Where the wall clock of a seeded run starts when no clock is given.
inline constexpr std::string_view kSeededClockStart = "2026-01-01T12:00:00.0000000+00:00";
LocalDateTime seeded_clock_start();

std::unique_ptr<ScriptableRandom> seeded_random(uint64_t seed);

// Replaces the random source with one drawn from the seed and, unless
// keep_clock, the wall clock with a scripted one standing at the seeded
// start (a caller that gives its own clock keeps it).
void seed_platform(PlatformParts& parts, uint64_t seed, bool keep_clock);

// A seed for a run that names none, from the machine's entropy; printed
// with a failure so the run can be replayed.
uint64_t fresh_seed();

}  // namespace zd
