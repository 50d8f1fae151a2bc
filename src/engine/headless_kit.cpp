/*
 * Assembles the platform parts of an engine from a HeadlessSetup. Store, clock and random source
 * are chosen separately, each by the first condition that holds, so a seed can fix the draws while
 * the clock follows a given moment.
 */
#include "engine/headless_kit.hpp"

#include "engine/culture.hpp"
#include "engine/null_store.hpp"
#include "engine/random.hpp"
#include "engine/seeding.hpp"
#include "engine/sqlite_store.hpp"
#include "engine/wall_clock.hpp"

namespace zd {

PlatformParts headless_parts(const HeadlessSetup& setup) {
  PlatformParts parts;
  if (setup.store.empty()) {
    parts.store = std::make_unique<NullStore>();
  } else {
    // Path and callback are captured by copy because the factory runs after this function returns,
    // when setup may be gone.
    parts.make_store = [file = setup.store, told = setup.on_store](Log& log) {
      auto s = std::make_unique<SqliteStore>(file, log);
      if (told) told(*s);
      return s;
    };
  }

  // The view holds only a reference, so the shared clock must outlive these parts.
  if (setup.shared_clock) parts.clock = std::make_unique<ClockView>(*setup.shared_clock);
  else if (setup.clock) parts.clock = std::make_unique<ScriptedClock>(*setup.clock);
  else if (setup.real_clock) parts.clock = std::make_unique<SystemClock>();
  else if (setup.seed) parts.clock = std::make_unique<ScriptedClock>(seeded_clock_start());
  else parts.clock = std::make_unique<ScriptedClock>(ScriptedClock::from_machine());

  if (setup.shared_random) parts.random = std::make_unique<RandomView>(*setup.shared_random);
  else if (setup.seed) parts.random = seeded_random(*setup.seed);
  else parts.random = std::make_unique<ScriptableRandom>();

  parts.culture = std::make_unique<IcuCulture>(setup.culture);
  return parts;
}

}  // namespace zd
