/*
 * Checks the conversions between calendar fields, tick counts, ISO 8601 text and Unix seconds. A
 * tick is a ten-millionth of a second, counted from the start of year 1, and a LocalDateTime pairs
 * the ticks of a local clock face with its offset from UTC in minutes. Text goes through
 * parse_iso8601 to a reading that may lack an offset, then through to_local, which asks a
 * WallClock for the zone's offset, and back to text through format_roundtrip. Two fake clocks
 * supply the zones, so no result depends on the machine's time zone.
 */
#include "platform/datetime.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zd {
namespace {

// Uses EXPECT because a gtest ASSERT can't be used in a function that returns a value. An invalid
// date therefore marks the test as failed and carries on with 0.
int64_t ticks_of(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0,
                 int32_t fraction = 0) {
  const auto ticks = to_ticks({y, mo, d, h, mi, s, fraction});
  EXPECT_TRUE(ticks.has_value()) << y << "-" << mo << "-" << d;
  return ticks.value_or(0);
}

// A zone one hour ahead of UTC that moves to two hours ahead at a set moment,
// to show that conversions ask for the offset at the moment in question.
class SwitchingZone final : public WallClock {
 public:
  explicit SwitchingZone(int64_t switch_utc) : switch_utc_(switch_utc) {}
  LocalDateTime now() const override { return {0, 60}; }
  int64_t utc_unix_seconds() const override { return 0; }
  // The switch moment itself already has the new offset: one tick earlier gives 60, the moment
  // gives 120.
  int32_t offset_at_utc(int64_t utc_ticks) const override {
    return utc_ticks < switch_utc_ ? 60 : 120;
  }

 private:
  int64_t switch_utc_;
};

// The same offset at every moment, so expected local times can be worked out by adding it to UTC.
class FixedZone final : public WallClock {
 public:
  explicit FixedZone(int32_t offset) : offset_(offset) {}
  LocalDateTime now() const override { return {0, offset_}; }
  int64_t utc_unix_seconds() const override { return 0; }
  int32_t offset_at_utc(int64_t) const override { return offset_; }

 private:
  int32_t offset_;
};

TEST(CivilTicks, KnownMomentsMatchTheTickCount) {
  struct Case {
    CivilDateTime civil;
    int64_t ticks;
  };
  // The step from 29 February to 1 March 2000 is exactly one day, which pins the leap day of a
  // century year divisible by 400. The last row is the highest tick count allowed.
  const std::vector<Case> cases = {
      {{1, 1, 1, 0, 0, 0, 0}, 0},
      {{1, 1, 2, 0, 0, 0, 0}, kTicksPerDay},
      {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
      {{2000, 2, 29, 0, 0, 0, 0}, 630'873'792'000'000'000},
      {{2000, 3, 1, 0, 0, 0, 0}, 630'873'792'000'000'000 + kTicksPerDay},
      {{2026, 3, 1, 12, 0, 0, 0}, 639'079'632'000'000'000},
      {{9999, 12, 31, 23, 59, 59, 9'999'999}, 3'155'378'975'999'999'999},
  };
  for (const Case& c : cases) {
    // to_ticks returns an optional, and an empty one never equals a number, so a refused date
    // fails here as well.
    EXPECT_EQ(to_ticks(c.civil), c.ticks) << format_roundtrip({c.ticks, 0});
    EXPECT_EQ(to_civil(c.ticks), c.civil) << c.ticks;
  }
  EXPECT_EQ(kMaxTicks, 3'155'378'975'999'999'999);
}

TEST(CivilTicks, EveryDayOfFourCenturiesRoundTrips) {
  // 400 years hold every leap-year rule; the walk also checks that days follow
  // one another without gaps.
  int64_t expected = ticks_of(1899, 12, 31);
  // The count starts on the day before the first date, so the first addition lands on 1 January
  // 1900.
  for (int32_t year = 1900; year < 2300; ++year)
    for (int32_t month = 1; month <= 12; ++month)
      for (int32_t day = 1; day <= 31; ++day) {
        const CivilDateTime civil{year, month, day, 6, 30, 15, 42};
        const auto ticks = to_ticks(civil);
        // Dates such as 30 February are skipped without advancing the count. A real date refused
        // by mistake would therefore put the next accepted day one day out.
        if (!ticks) continue;
        expected += kTicksPerDay;
        // Taking off 06:30:15, which is 23,415 seconds, and the 42 extra ticks leaves midnight.
        // ASSERT stops at the first mismatch, since one slip would repeat for every later day.
        ASSERT_EQ(*ticks - ((6 * 60 + 30) * 60 + 15) * kTicksPerSecond - 42, expected)
            << year << "-" << month << "-" << day;
        ASSERT_EQ(to_civil(*ticks), civil);
      }
}

TEST(CivilTicks, InvalidDatesAreRefused) {
  // 1900 is divisible by 100 but not by 400, so it has no 29 February. Hour 24 and second 60 are
  // refused too, and a fraction may go up to 9,999,999.
  const std::vector<CivilDateTime> invalid = {
      {0, 1, 1, 0, 0, 0, 0},          {10000, 1, 1, 0, 0, 0, 0},  {-1, 1, 1, 0, 0, 0, 0},
      {2026, 0, 1, 0, 0, 0, 0},       {2026, 13, 1, 0, 0, 0, 0},  {2026, 1, 0, 0, 0, 0, 0},
      {2026, 1, 32, 0, 0, 0, 0},      {2026, 2, 29, 0, 0, 0, 0},  {1900, 2, 29, 0, 0, 0, 0},
      {2024, 2, 30, 0, 0, 0, 0},      {2026, 4, 31, 0, 0, 0, 0},  {2026, 3, 1, 24, 0, 0, 0},
      {2026, 3, 1, -1, 0, 0, 0},      {2026, 3, 1, 0, 60, 0, 0},  {2026, 3, 1, 0, 0, 60, 0},
      {2026, 3, 1, 0, 0, 0, 10'000'000}, {2026, 3, 1, 0, 0, 0, -1},
  };
  for (const CivilDateTime& c : invalid) {
    EXPECT_FALSE(is_valid(c)) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    EXPECT_FALSE(to_ticks(c).has_value());
  }
  EXPECT_TRUE(is_valid({2000, 2, 29, 0, 0, 0, 0}));
  EXPECT_TRUE(is_valid({2024, 2, 29, 23, 59, 59, 9'999'999}));
}

TEST(CivilTicks, TicksOutsideTheRangeAreClamped) {
  // to_civil has no way to report failure, so it clamps to the nearest end of the range, where
  // to_ticks returns nothing.
  EXPECT_EQ(to_civil(-1), to_civil(0));
  EXPECT_EQ(to_civil(INT64_MIN), to_civil(0));
  EXPECT_EQ(to_civil(kMaxTicks + 1), to_civil(kMaxTicks));
  EXPECT_EQ(to_civil(INT64_MAX), to_civil(kMaxTicks));
}

TEST(RoundTripText, FormatsTheSevenDigitLocalForm) {
  struct Case {
    LocalDateTime time;
    std::string text;
  };
  // The offset is printed next to the clock face and never shifts it: noon with 210 stays 12:00
  // and gains +03:30. Ticks below zero print as the first moment, as the -5 row shows.
  const std::vector<Case> cases = {
      {{ticks_of(2026, 3, 1, 12), 210}, "2026-03-01T12:00:00.0000000+03:30"},
      {{ticks_of(2026, 3, 1, 12), 0}, "2026-03-01T12:00:00.0000000+00:00"},
      {{ticks_of(2025, 11, 2, 1, 30, 5), -300}, "2025-11-02T01:30:05.0000000-05:00"},
      {{ticks_of(2026, 3, 1, 12) + 1'234'567, 345}, "2026-03-01T12:00:00.1234567+05:45"},
      {{ticks_of(2026, 3, 1, 12, 0, 0, 1), -570}, "2026-03-01T12:00:00.0000001-09:30"},
      {{0, 840}, "0001-01-01T00:00:00.0000000+14:00"},
      {{kMaxTicks, -720}, "9999-12-31T23:59:59.9999999-12:00"},
      {{-5, 0}, "0001-01-01T00:00:00.0000000+00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_roundtrip(c.time), c.text);
}

TEST(RoundTripText, ExtremeOffsetsStillFormat) {
  // The first 27 characters are the date, the time and seven fraction digits, so the rest is the
  // offset. INT32_MIN has no positive counterpart in 32 bits, so its magnitude needs a wider type:
  // 2,147,483,648 minutes are 35,791,394 hours and 8 minutes.
  EXPECT_EQ(format_roundtrip({0, INT32_MIN}).substr(27), "-35791394:08");
  EXPECT_EQ(format_roundtrip({0, INT32_MAX}).substr(27), "+35791394:07");
}

TEST(RoundTripText, ParsesTheAcceptedForms) {
  struct Case {
    std::string text;
    int64_t ticks;
    std::optional<int32_t> offset;
  };
  const int64_t noon = ticks_of(2026, 3, 1, 12);
  // Fraction digits count from the left, so ".5" is 5,000,000 ticks and ".123" is 1,230,000. No
  // offset at all is kept apart from an offset of zero, because to_local treats the two
  // differently.
  const std::vector<Case> cases = {
      {"2026-03-01T12:00:00.0000000+03:30", noon, 210},
      {"2026-03-01T12:00:00.0000000-03:30", noon, -210},
      {"2026-03-01T12:00:00.0000000+00:00", noon, 0},
      {"2026-03-01T12:00:00.0000000-00:00", noon, 0},
      {"2026-03-01T12:00:00Z", noon, 0},
      {"2026-03-01T12:00:00", noon, std::nullopt},
      {"2026-03-01T12:00:00.5", noon + 5'000'000, std::nullopt},
      {"2026-03-01T12:00:00.123+14:00", noon + 1'230'000, 840},
      {"2026-03-01T12:00:00.1234567-14:00", noon + 1'234'567, -840},
      {"2026-03-01T12:00:00.0000001Z", noon + 1, 0},
      {"2024-02-29T23:59:59.9999999", ticks_of(2024, 2, 29, 23, 59, 59, 9'999'999), std::nullopt},
      {"0001-01-01T00:00:00", 0, std::nullopt},
      {"9999-12-31T23:59:59.9999999", kMaxTicks, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_iso8601(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->ticks, c.ticks) << c.text;
    EXPECT_EQ(parsed->offset_minutes, c.offset) << c.text;
  }
}

TEST(RoundTripText, WrittenTextsReadBackUnchanged) {
  const std::vector<LocalDateTime> times = {
      {ticks_of(2026, 3, 1, 12), 210},
      {ticks_of(2026, 3, 1, 23, 59, 59, 9'999'999), -210},
      {ticks_of(1999, 12, 31, 0, 0, 0, 7), 0},
      {0, 0},
      {kMaxTicks, 840},
  };
  for (const LocalDateTime& t : times) {
    const std::string text = format_roundtrip(t);
    const auto parsed = parse_iso8601(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(parsed->ticks, t.ticks) << text;
    EXPECT_EQ(parsed->offset_minutes, t.offset_minutes) << text;
    // Reading the text in a zone with the same offset must bring back the same clock face. The
    // second row crosses midnight on the way: 23:59:59 at -03:30 is 03:29:59 UTC the next day.
    const auto local = to_local(*parsed, FixedZone(t.offset_minutes));
    ASSERT_TRUE(local.has_value()) << text;
    EXPECT_EQ(format_roundtrip(*local), text);
  }
}

TEST(RoundTripText, RefusesEverythingElse) {
  // The form is strict: fixed widths, capital T and Z, ASCII digits, and nothing before or after.
  // Eight fraction digits fail even when all are zero, and offsets end at 14:00. The text built
  // with length 20 is a valid one of 19 characters plus a zero byte, which must not pass as the
  // end of the string.
  const std::vector<std::string> invalid = {
      "",
      " ",
      "2026",
      "2026-03-01",
      "2026-03-01T",
      "2026-03-01T12:00",
      "2026-03-01T12:00:0",
      "2026-03-01 12:00:00",
      "2026-03-01t12:00:00",
      "2026-3-01T12:00:00",
      "26-03-01T12:00:00",
      "+2026-03-01T12:00:00",
      "-2026-03-01T12:00:00",
      "02026-03-01T12:00:00",
      "0000-01-01T00:00:00",
      "2026-13-01T12:00:00",
      "2026-00-01T12:00:00",
      "2026-02-29T12:00:00",
      "2026-02-30T12:00:00",
      "2026-04-31T12:00:00",
      "2026-03-00T12:00:00",
      "2026-03-01T24:00:00",
      "2026-03-01T12:60:00",
      "2026-03-01T12:00:60",
      "2026-03-01T12:00:00.",
      "2026-03-01T12:00:00.12345678",
      "2026-03-01T12:00:00.00000000",
      "2026-03-01T12:00:00.0000000+3:30",
      "2026-03-01T12:00:00.0000000+03:3",
      "2026-03-01T12:00:00.0000000+0330",
      "2026-03-01T12:00:00.0000000+03",
      "2026-03-01T12:00:00.0000000+03:60",
      "2026-03-01T12:00:00.0000000+14:01",
      "2026-03-01T12:00:00.0000000+15:00",
      "2026-03-01T12:00:00.0000000-99:99",
      "2026-03-01T12:00:00.0000000+03:30 ",
      " 2026-03-01T12:00:00.0000000+03:30",
      "2026-03-01T12:00:00.0000000+03:30Z",
      "2026-03-01T12:00:00ZZ",
      "2026-03-01T12:00:00z",
      "2026-03-01T12:00:00.0000000+03:30\n",
      std::string("2026-03-01T12:00:00\0", 20),
      "2026-03-01T12:00:00.-000000",
      "2026-03-01T12:00:00.00 00000",
      "abcd-ef-ghTij:kl:mn",
      "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x96-03-01T12:00:00",  // full-width digits
      "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA6-03-01T12:00:00",                  // Arabic digits
      "\xff\xfe\xfd",
      std::string(10'000, '9'),
      "not a date",
      "1/3/2026 12:00:00 PM",
  };
  for (const std::string& text : invalid)
    EXPECT_FALSE(parse_iso8601(text).has_value()) << "accepted \"" << text << "\"";
}

TEST(RoundTripText, MutatedAndRandomTextsNeverYieldAnImpossibleMoment) {
  // Whatever the parser accepts must be a real moment with a real offset;
  // the sanitizer build turns any overrun here into a failure as well.
  const std::string base = "2026-03-01T12:34:56.7890123+03:30";
  // The length is given by hand because the literal holds 21 characters, and the zero byte is
  // appended separately, which makes 22.
  const std::string alphabet = std::string("0123456789+-:.TZ tz\xff\x80", 21) + '\0';
  // Refusing a text is always fine here. A failing ASSERT leaves just this lambda, so the loops
  // below go on to the next text.
  auto check = [](const std::string& text) {
    const auto parsed = parse_iso8601(text);
    if (!parsed) return;
    ASSERT_GE(parsed->ticks, 0) << text;
    ASSERT_LE(parsed->ticks, kMaxTicks) << text;
    if (parsed->offset_minutes) {
      ASSERT_LE(*parsed->offset_minutes, kMaxOffsetMinutes) << text;
      ASSERT_GE(*parsed->offset_minutes, -kMaxOffsetMinutes) << text;
    }
  };
  // Each of the 33 positions gets each of the 22 characters, once in place of the old one and once
  // inserted before it, which makes 1,452 texts. Prefixes and suffixes cut at every position come
  // on top; i = 0 adds the empty text and the unchanged one.
  for (size_t i = 0; i < base.size(); ++i) {
    for (const char c : alphabet) {
      std::string replaced = base;
      replaced[i] = c;
      check(replaced);
      std::string inserted = base;
      inserted.insert(i, 1, c);
      check(inserted);
    }
    check(base.substr(0, i));
    check(base.substr(i));
  }
  // A fixed seed repeats the same texts on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(20260301);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int n = 0; n < 20'000; ++n) {
    std::string text(static_cast<size_t>(length(rng)), ' ');
    for (char& c : text) c = alphabet[pick(rng)];
    check(text);
  }
}

TEST(ToLocal, AnOffsetIsConvertedThroughUtcIntoTheClocksZone) {
  // 08:30 UTC plus 210 minutes is 12:00 on the target clock.
  const auto parsed = parse_iso8601("2026-03-01T08:30:00.0000000+00:00");
  ASSERT_TRUE(parsed.has_value());
  const auto local = to_local(*parsed, FixedZone(210));
  ASSERT_TRUE(local.has_value());
  EXPECT_EQ(local->ticks, ticks_of(2026, 3, 1, 12));
  EXPECT_EQ(local->offset_minutes, 210);
  EXPECT_EQ(format_roundtrip(*local), "2026-03-01T12:00:00.0000000+03:30");

  // 21:00 at -05:00 is 02:00 UTC on 1 March, and 03:30 later it is 05:30, so the date moves as
  // well.
  const auto from_west = to_local(*parse_iso8601("2026-02-28T21:00:00-05:00"), FixedZone(210));
  ASSERT_TRUE(from_west.has_value());
  EXPECT_EQ(format_roundtrip(*from_west), "2026-03-01T05:30:00.0000000+03:30");

  const auto utc = to_local(*parse_iso8601("2026-03-01T08:30:00Z"), FixedZone(210));
  ASSERT_TRUE(utc.has_value());
  EXPECT_EQ(utc->ticks, ticks_of(2026, 3, 1, 12));
}

TEST(ToLocal, TheZoneIsTakenAtTheMomentInQuestion) {
  // The offset goes from 60 to 120 at 01:00 UTC, so local clocks jump from 01:59:59 to 03:00:00.
  // The 02:30+02:00 reading further down is 00:30 UTC, before the switch, and so gets +01:00.
  const SwitchingZone zone(ticks_of(2026, 3, 29, 1));  // UTC
  const auto before = to_local(*parse_iso8601("2026-03-29T00:59:59Z"), zone);
  const auto after = to_local(*parse_iso8601("2026-03-29T01:00:00Z"), zone);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(format_roundtrip(*before), "2026-03-29T01:59:59.0000000+01:00");
  EXPECT_EQ(format_roundtrip(*after), "2026-03-29T03:00:00.0000000+02:00");
  // Written after the switch by its clock face, but before it in UTC.
  const auto east = to_local(*parse_iso8601("2026-03-29T02:30:00+02:00"), zone);
  ASSERT_TRUE(east.has_value());
  EXPECT_EQ(format_roundtrip(*east), "2026-03-29T01:30:00.0000000+01:00");
}

TEST(ToLocal, AReadingWithoutOffsetIsAlreadyLocal) {
  const SwitchingZone zone(ticks_of(2026, 3, 29, 1));
  // Without an offset the ticks stay as written, and the zone is asked just for the offset to
  // attach.
  const auto winter = to_local(*parse_iso8601("2026-03-28T12:00:00"), zone);
  const auto summer = to_local(*parse_iso8601("2026-03-30T12:00:00.25"), zone);
  ASSERT_TRUE(winter && summer);
  EXPECT_EQ(format_roundtrip(*winter), "2026-03-28T12:00:00.0000000+01:00");
  EXPECT_EQ(format_roundtrip(*summer), "2026-03-30T12:00:00.2500000+02:00");
}

TEST(ToLocal, ResultsOutsideTheRangeAreRefused) {
  // It is the result in the target zone that must fit: midnight of the first day at +01:00 is
  // 23:00 of the day before in UTC, which has no tick count.
  EXPECT_FALSE(to_local(*parse_iso8601("0001-01-01T00:00:00+01:00"), FixedZone(0)));
  EXPECT_FALSE(to_local(*parse_iso8601("0001-01-01T00:30:00Z"), FixedZone(-60)));
  EXPECT_FALSE(to_local(*parse_iso8601("9999-12-31T23:00:00+00:00"), FixedZone(210)));
  EXPECT_FALSE(to_local(*parse_iso8601("9999-12-31T23:00:00-05:00"), FixedZone(0)));
  // Subtracting the offset from INT64_MIN would overflow, so the range has to be checked before
  // any arithmetic.
  EXPECT_FALSE(to_local(ParsedDateTime{INT64_MIN, 60}, FixedZone(0)));
  EXPECT_FALSE(to_local(ParsedDateTime{INT64_MAX, std::nullopt}, FixedZone(0)));
  // One hour later the result is exactly tick 0, which is still accepted.
  EXPECT_TRUE(to_local(*parse_iso8601("0001-01-01T01:00:00+01:00"), FixedZone(0)));
}

TEST(LocalAt, TakesTheOffsetInForceAtThatLocalTime) {
  const SwitchingZone zone(ticks_of(2026, 3, 29, 1));
  // The zone works in UTC while the input is local: 01:59 at +01:00 is 00:59 UTC, before the
  // switch, and 03:00 at +02:00 is 01:00 UTC, the switch itself. The skipped hour between 02:00
  // and 03:00 is not tried.
  EXPECT_EQ(local_at(ticks_of(2026, 3, 29, 1, 59), zone).offset_minutes, 60);
  EXPECT_EQ(local_at(ticks_of(2026, 3, 29, 3, 0), zone).offset_minutes, 120);
  EXPECT_EQ(local_at(ticks_of(2026, 3, 29, 3, 0), zone).ticks, ticks_of(2026, 3, 29, 3, 0));
  EXPECT_EQ(local_at(INT64_MIN, zone).offset_minutes, 60);
}

TEST(UnixSeconds, ConvertAtTheEpochAndRoundDown) {
  EXPECT_EQ(unix_seconds_from_ticks(kUnixEpochTicks), 0);
  EXPECT_EQ(unix_seconds_from_ticks(kUnixEpochTicks + kTicksPerSecond - 1), 0);
  // Division must round down. Plain integer division would turn one tick before the epoch into
  // second 0 instead of -1.
  EXPECT_EQ(unix_seconds_from_ticks(kUnixEpochTicks - 1), -1);
  EXPECT_EQ(unix_seconds_from_ticks(ticks_of(2026, 3, 1, 8, 30)), 1'772'353'800);
  EXPECT_EQ(unix_seconds_from_ticks(0), -62'135'596'800);
  // Ticks outside the range are clamped first, so the extremes give the first and the last second
  // of the calendar.
  EXPECT_EQ(unix_seconds_from_ticks(INT64_MIN), -62'135'596'800);
  EXPECT_EQ(unix_seconds_from_ticks(INT64_MAX), 253'402'300'799);

  EXPECT_EQ(ticks_from_unix_seconds(0), kUnixEpochTicks);
  EXPECT_EQ(ticks_from_unix_seconds(1'772'353'800), ticks_of(2026, 3, 1, 8, 30));
  EXPECT_EQ(ticks_from_unix_seconds(-62'135'596'800), 0);
  // The last valid second starts 9,999,999 ticks before the maximum.
  EXPECT_EQ(ticks_from_unix_seconds(253'402'300'799), kMaxTicks - (kTicksPerSecond - 1));
  // In this direction values out of range are refused, not clamped. The large inputs also show
  // that the limit is checked before multiplying, which would overflow.
  EXPECT_FALSE(ticks_from_unix_seconds(-62'135'596'801));
  EXPECT_FALSE(ticks_from_unix_seconds(253'402'300'800));
  EXPECT_FALSE(ticks_from_unix_seconds(INT64_MAX));
  EXPECT_FALSE(ticks_from_unix_seconds(INT64_MIN));
}

}  // namespace
}  // namespace zd
