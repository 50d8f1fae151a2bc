// With no display to show it on, `play` says so and ends; SDL's fallback
// to drawing off screen would leave a game running that nobody can see.
#include <gtest/gtest.h>

#include <string>

#include "support/environment_guard.hpp"
#include "support/scratch.hpp"

namespace zd {
namespace {

TEST(PlayWithoutDisplay, IsAnErrorThatNamesTheMissingDisplay) {
  testing::Scratch dir;
  const testing::EnvironmentGuard guard(
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "ASAN_OPTIONS"});
  // A display number nothing serves, and no other way to reach a screen.
  testing::EnvironmentGuard::set("DISPLAY", ":4242");
  testing::EnvironmentGuard::set("WAYLAND_DISPLAY", std::nullopt);
  testing::EnvironmentGuard::set("SDL_VIDEODRIVER", std::nullopt);
  testing::EnvironmentGuard::set("SDL_AUDIODRIVER", "dummy");
  // SDL's probing of the display libraries leaves allocations behind that
  // the sanitizer build's leak check would report as the game's own.
  testing::EnvironmentGuard::set("ASAN_OPTIONS", "detect_leaks=0");
  const testing::Ran ran = testing::run_binary({"play", "--store", (dir / "store.db").string()});
  EXPECT_EQ(ran.exit_code, 2) << ran.output;
  EXPECT_NE(ran.output.find("no display to open a window on"), std::string::npos) << ran.output;
}

}  // namespace
}  // namespace zd
