// With no display to show it on, `play` says so and ends; SDL's fallback
// to drawing off screen would leave a game running that nobody can see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/scratch.hpp"

namespace zd {
namespace {

// Sets or removes an environment variable for one scope.
class EnvFor {
 public:
  EnvFor(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvFor() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  EnvFor(const EnvFor&) = delete;
  EnvFor& operator=(const EnvFor&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlayWithoutDisplay, IsAnErrorThatNamesTheMissingDisplay) {
  testing::Scratch dir;
  // A display number nothing serves, and no other way to reach a screen.
  const EnvFor display("DISPLAY", ":4242");
  const EnvFor wayland("WAYLAND_DISPLAY", nullptr);
  const EnvFor driver("SDL_VIDEODRIVER", nullptr);
  const EnvFor audio("SDL_AUDIODRIVER", "dummy");
  // SDL's probing of the display libraries leaves allocations behind that
  // the sanitizer build's leak check would report as the game's own.
  const EnvFor leaks("ASAN_OPTIONS", "detect_leaks=0");
  const testing::Ran ran = testing::run_binary({"play", "--store", (dir / "store.db").string()});
  EXPECT_EQ(ran.exit_code, 2) << ran.output;
  EXPECT_NE(ran.output.find("no display to open a window on"), std::string::npos) << ran.output;
}

}  // namespace
}  // namespace zd
