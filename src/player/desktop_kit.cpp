/*
 * Assembles the platform services for desktop play, handing ownership of the clock, random source
 * and culture to the caller.
 */
#include "player/desktop_kit.hpp"

#include "engine/culture.hpp"
#include "engine/random.hpp"
#include "engine/sqlite_store.hpp"
#include "engine/wall_clock.hpp"

namespace zd {

PlatformParts make_desktop_kit(const DesktopKitOptions& options) {
  PlatformParts parts;
  // The lambda keeps its own copy of the path, because it may run after the options are gone.
  parts.make_store = [file = options.store](Log& log) { return std::make_unique<SqliteStore>(file, log); };
  parts.clock = std::make_unique<SystemClock>();
  parts.random = std::make_unique<ScriptableRandom>();
  parts.culture = std::make_unique<IcuCulture>("en-US");
  parts.ads.mode = AdsMode::Automatic;
  // The advert overlay closes it when the person does.
  parts.ads.automatic.viewer_closes = true;
  parts.browser.mode = BrowserSetup::Mode::System;
  return parts;
}

}  // namespace zd
