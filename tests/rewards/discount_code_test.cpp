// The text rules of discount codes: what counts as the same code, and how a
// stored last use reads back, including the values no player would type but
// a damaged or hand-edited store may hold.
#include "rewards/discount_code.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/culture.hpp"

namespace zd {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(DiscountCodeText, NormalisingTrimsWhiteSpaceAndUpperCasesUnderTheCulture) {
  const IcuCulture english("en-US");
  const IcuCulture turkish("tr-TR");
  struct Case {
    const char* typed;
    const Culture& culture;
    const char* code;
  };
  const Case cases[] = {
      {"van35", english, "VAN35"},
      {" \t\r\n gems45 \v\f", english, "GEMS45"},
      {"\xC2\xA0starter25\xE3\x80\x80", english, "STARTER25"},          // no-break and ideographic spaces
      {"\xE2\x80\x83van35\xE2\x80\xA8", english, "VAN35"},              // em space, line separator
      {"van 35", english, "VAN 35"},                                     // inner spaces stay
      {"   ", english, ""},
      {"", english, ""},
      {"kiwi", turkish, "K\xC4\xB0W\xC4\xB0"},                           // dotted capital I
      {"\xDA\xA9\xD8\xAF\xDB\xB1", english, "\xDA\xA9\xD8\xAF\xDB\xB1"},  // Persian has no case
      {"\xE2\x80\x8Bvan35", english, "\xE2\x80\x8BVAN35"},               // a zero-width space is no white space
  };
  for (const Case& c : cases) EXPECT_EQ(discount::normalise(c.typed, c.culture), c.code) << c.typed;
}

TEST(DiscountCodeText, OnlyAWholeNumberWithin64BitsIsAStoredTime) {
  struct Case {
    const char* stored;
    std::optional<int64_t> seconds;
  };
  const Case cases[] = {
      {"1772366400", 1772366400},
      {" 1772366400\n", 1772366400},
      {"+5", 5},
      {"-5", -5},
      {"0", 0},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"12.5", std::nullopt},
      {"1e9", std::nullopt},
      {"0x10", std::nullopt},
      {"12 34", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(discount::parse_unix_seconds(c.stored), c.seconds) << '"' << c.stored << '"';
}

TEST(DiscountCodeText, TheCooldownHoldsFromTheStoredTimeForItsWholeLengthWhateverTheValues) {
  constexpr int64_t day = 86400;
  struct Case {
    const char* what;
    int64_t last;
    int64_t now;
    bool waiting;
  };
  const Case cases[] = {
      {"just used", 1000, 1000, true},
      {"one second short", 1000, 1000 + day - 1, true},
      {"exactly a day later", 1000, 1000 + day, false},
      {"long ago", 0, 1772366400, false},
      {"stored in the future: the clock was set back", 1772366400, 1772366400 - 5, true},
      {"far in the past, past the 64-bit range", kMin, 1772366400, false},
      {"far in the future, past the 64-bit range", kMax, -10, true},
      {"both at the bottom", kMin, kMin, true},
      {"the whole range apart", kMin, kMax, false},
  };
  for (const Case& c : cases) EXPECT_EQ(discount::within_cooldown(c.last, c.now, day), c.waiting) << c.what;
}

}  // namespace
}  // namespace zd
