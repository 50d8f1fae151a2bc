#pragma once
// Calendar arithmetic and the round-trip date-time text of the wall clock.
//
// Ticks are 100 ns steps since 0001-01-01T00:00:00 in the proleptic Gregorian
// calendar, the representable range ends at 9999-12-31T23:59:59.9999999.
// Nothing here reads the system clock or a time zone database: zone questions
// go to the WallClock passed in, so every function is deterministic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.hpp"

namespace zd {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// 1970-01-01T00:00:00, 719162 days after 0001-01-01.
inline constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;
// The last tick of 9999-12-31.
inline constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
// No zone lies farther from UTC than 14 hours; the parser holds texts to it.
inline constexpr int32_t kMaxOffsetMinutes = 14 * 60;

struct CivilDateTime {
  int32_t year = 1;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t fraction = 0;  // ticks within the second, 0 to 9'999'999
  friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// A real calendar moment between years 1 and 9999: no month 13, no 30
// February, no hour 24 and no leap second.
bool is_valid(const CivilDateTime& t);
std::optional<int64_t> to_ticks(const CivilDateTime& t);
// Ticks outside 0..kMaxTicks are taken as the nearest end of the range.
CivilDateTime to_civil(int64_t ticks);

// The "O" text of a local date-time, "2026-03-01T12:00:00.0000000+03:30":
// seven fraction digits and the offset as sign, hh:mm. Ticks outside the
// range are clamped as in to_civil.
std::string format_roundtrip(LocalDateTime t);

struct ParsedDateTime {
  int64_t ticks = 0;                      // the date and time as written
  std::optional<int32_t> offset_minutes;  // present when the text names one
};

// Accepts exactly "YYYY-MM-DDThh:mm:ss", then optionally "." with 1 to 7
// fraction digits, then optionally "Z" or "+hh:mm"/"-hh:mm" up to 14:00.
// Anything else, including white space around it, is refused, so a damaged
// stored text reads as absent rather than as a surprising moment.
std::optional<ParsedDateTime> parse_iso8601(std::string_view text);

// The parsed moment in the clock's local time: a text with an offset goes
// through UTC into the clock's zone as it stands at that moment; a text
// without one is already local. Empty when the result leaves the range.
std::optional<LocalDateTime> to_local(const ParsedDateTime& parsed, const WallClock& clock);

// A local wall time with the offset the clock's zone has then, for example
// "now plus twelve hours" across a daylight-saving change.
LocalDateTime local_at(int64_t local_ticks, const WallClock& clock);

// Whole seconds, rounded down, so the second in progress is the one reported.
// Ticks outside the range are clamped first.
int64_t unix_seconds_from_ticks(int64_t utc_ticks);
std::optional<int64_t> ticks_from_unix_seconds(int64_t seconds);

}  // namespace zd
