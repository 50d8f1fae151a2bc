// The autoplay run as CI relies on it: the same seed gives the same run to
// the last line, a stop request ends it as a failure, and a level name it
// does not know is refused before anything is played.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/components.hpp"
#include "platform/registry.hpp"

namespace zd {
namespace {

const std::filesystem::path kGame = std::filesystem::path(ZD_TEST_DIR) / ".." / "game";

struct Outcome {
  int rc = 0;
  std::string out, err;
};

// The options come in by value, so setting the game folder leaves the caller's copy alone. A new
// registry for each call keeps two runs from sharing anything through it.
Outcome autoplay(AutoplayOptions options) {
  TypeRegistry types;
  register_all_components(types);
  options.game = kGame;
  std::ostringstream out, err;
  Outcome o;
  o.rc = autoplay_command(options, types, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

// Skips newlines at the end before looking for the one in front of the last line: "a\nb\n" gives
// "b". Text without an earlier newline is taken from its start, and empty text gives an empty
// string.
std::string last_line(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(Autoplay, SameSeedSameRunToTheLastLine) {
  AutoplayOptions options;
  options.seed = 7;
  options.only = {"parking1", "parking5"};
  const Outcome a = autoplay(options);
  const Outcome b = autoplay(options);
  ASSERT_EQ(a.rc, 0) << a.out << a.err;
  // The whole output is compared, so a difference in any level's line shows up directly and not
  // just as a changed hash.
  EXPECT_EQ(a.out, b.out);
  const std::string hash = last_line(a.out);
  // Five characters of "HASH " and sixteen hexadecimal digits; a hash printed without its leading
  // zeros would fail here.
  ASSERT_EQ(hash.size(), 5u + 16u) << hash;
  EXPECT_EQ(hash.substr(0, 5), "HASH ");
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef", 5), std::string::npos) << hash;
  EXPECT_NE(a.out.find("parking1 "), std::string::npos);
  EXPECT_NE(a.out.find("parking5 "), std::string::npos);
  EXPECT_NE(a.out.find("2 of 2 levels finished"), std::string::npos) << a.out;
}

TEST(Autoplay, AStopRequestEndsTheRunAsAFailure) {
  AutoplayOptions options;
  options.only = {"level1"};
  int asked = 0;
  // The first 200 polls answer no and the next one yes. The counter is captured by reference, so
  // copies of the options still count together.
  options.interrupted = [&asked] { return ++asked > 200; };
  const Outcome o = autoplay(options);
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.err.find("interrupted"), std::string::npos) << o.err;
  // Even a run that was cut short must close its output with the hash line.
  EXPECT_EQ(last_line(o.out).substr(0, 5), "HASH ");
}

TEST(Autoplay, RefusesLevelsTheGameDoesNotHave) {
  for (const char* name : {"level0", "level99", "parking11", "garage", "level", "level1x"}) {
    AutoplayOptions options;
    options.only = {name};
    const Outcome o = autoplay(options);
    EXPECT_EQ(o.rc, 2) << name;
    EXPECT_NE(o.err.find(name), std::string::npos) << o.err;
    // Empty output shows that the refusal came before any level or hash line was printed.
    EXPECT_EQ(o.out, "") << name;
  }
}

}  // namespace
}  // namespace zd
