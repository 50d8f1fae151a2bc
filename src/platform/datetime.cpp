/*
 * Converts between tick counts, calendar fields and ISO 8601 text, and moves readings between UTC
 * and a clock's local time. Parsing fills a CivilDateTime field by field and hands it to to_ticks,
 * which validates it before counting days; formatting runs the other way through to_civil.
 * Functions returning an optional refuse out-of-range input, while to_civil and
 * unix_seconds_from_ticks clamp it. No state is kept between calls, and the zone offset comes from
 * the WallClock argument.
 */
#include "platform/datetime.hpp"

#include <algorithm>
#include <cstdio>

namespace zd {
namespace {

// Days between 1970-01-01 and 0001-01-01, and the civil-from-days algorithms
// of H. Hinnant, which count from 1970 over 400-year eras.
constexpr int64_t kEpochDays = kUnixEpochTicks / kTicksPerDay;

// Counts years from March, so the leap day comes last and month lengths follow one formula. The
// result is days since 0001-01-01: that date itself becomes year 0 with doy 306, and 306 - 719468
// + 719162 is 0.
int64_t days_from_civil(int64_t y, int32_t m, int32_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + kEpochDays;
}

// Inverse of days_from_civil. Month index mp is 0 for March, so January and February (10 and 11)
// belong to the next calendar year. Day 0 gives doe 306, mp 10, and so 1 January of year 0 + 1.
void civil_from_days(int64_t days, CivilDateTime& out) {
  const int64_t z = days - kEpochDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365, or the last day of a leap year would spill
  // into the next. On the era's last day, 146096 - 100 + 4 - 1 = 145999 gives year 399; without
  // the final term it would be 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  out.year = static_cast<int32_t>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  out.month = static_cast<int32_t>(month);
  out.day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
}

bool is_leap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table directly.
int32_t days_in_month(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

int64_t clamp_ticks(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, kMaxTicks); }

// Integer division truncates toward zero; this rounds down for negative quotients too, so -1 over
// 10 gives -1 rather than 0.
int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads fixed-width fields off the front of the text.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // All or nothing: on failure both the text and the value stay as they were.
  bool digits(int count, int32_t& value) {
    if (text_.size() < static_cast<size_t>(count)) return false;
    int32_t v = 0;
    for (int i = 0; i < count; ++i) {
      const char c = text_[static_cast<size_t>(i)];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    text_.remove_prefix(static_cast<size_t>(count));
    value = v;
    return true;
  }

  bool literal(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }

  bool peek_digit() const { return !text_.empty() && text_.front() >= '0' && text_.front() <= '9'; }
  bool done() const { return text_.empty(); }

 private:
  std::string_view text_;
};

}  // namespace

bool is_valid(const CivilDateTime& t) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
  // Relies on the month check above, since days_in_month does not test its index.
  if (t.day < 1 || t.day > days_in_month(t.year, t.month)) return false;
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 &&
         t.second < 60 && t.fraction >= 0 && t.fraction < kTicksPerSecond;
}

std::optional<int64_t> to_ticks(const CivilDateTime& t) {
  if (!is_valid(t)) return std::nullopt;
  const int64_t days = days_from_civil(t.year, t.month, t.day);
  return days * kTicksPerDay + t.hour * kTicksPerHour + t.minute * kTicksPerMinute +
         t.second * kTicksPerSecond + t.fraction;
}

CivilDateTime to_civil(int64_t ticks) {
  const int64_t clamped = clamp_ticks(ticks);
  CivilDateTime out;
  civil_from_days(clamped / kTicksPerDay, out);
  const int64_t in_day = clamped % kTicksPerDay;
  out.hour = static_cast<int32_t>(in_day / kTicksPerHour);
  out.minute = static_cast<int32_t>(in_day / kTicksPerMinute % 60);
  out.second = static_cast<int32_t>(in_day / kTicksPerSecond % 60);
  out.fraction = static_cast<int32_t>(in_day % kTicksPerSecond);
  return out;
}

std::string format_roundtrip(LocalDateTime t) {
  const CivilDateTime c = to_civil(t.ticks);
  // Widened so that even an absurd offset prints without overflow.
  const int64_t offset = t.offset_minutes;
  // The sign is printed separately, so both parts must come from a non-negative number: -210
  // prints as -03:30.
  const int64_t magnitude = offset < 0 ? -offset : offset;
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%c%02lld:%02lld",
                              c.year, c.month, c.day, c.hour, c.minute, c.second, c.fraction,
                              offset < 0 ? '-' : '+', static_cast<long long>(magnitude / 60),
                              static_cast<long long>(magnitude % 60));
  // A negative result from snprintf means failure and yields an empty string.
  return std::string(buffer, static_cast<size_t>(std::max(n, 0)));
}

std::optional<ParsedDateTime> parse_iso8601(std::string_view text) {
  Cursor in(text);
  CivilDateTime c;
  if (!(in.digits(4, c.year) && in.literal('-') && in.digits(2, c.month) && in.literal('-') &&
        in.digits(2, c.day) && in.literal('T') && in.digits(2, c.hour) && in.literal(':') &&
        in.digits(2, c.minute) && in.literal(':') && in.digits(2, c.second)))
    return std::nullopt;

  if (in.literal('.')) {
    int count = 0;
    int32_t digit = 0;
    while (in.peek_digit()) {
      // An eighth digit is refused rather than rounded, which also keeps the fraction below one
      // second.
      if (++count > 7) return std::nullopt;
      in.digits(1, digit);
      c.fraction = c.fraction * 10 + digit;
    }
    if (count == 0) return std::nullopt;
    // Scales short fractions to ticks: ".5" reads as 5 and gains six zeros, giving 5'000'000.
    for (; count < 7; ++count) c.fraction *= 10;
  }

  ParsedDateTime out;
  // Z stores an offset of 0, which differs from no offset at all: to_local converts the first from
  // UTC and takes the second as already local.
  if (in.literal('Z')) {
    out.offset_minutes = 0;
  } else if (const bool plus = in.literal('+'); plus || in.literal('-')) {
    int32_t hours = 0;
    int32_t minutes = 0;
    if (!(in.digits(2, hours) && in.literal(':') && in.digits(2, minutes))) return std::nullopt;
    const int32_t total = hours * 60 + minutes;
    // Minutes need their own check because "+05:75" totals only 375 and would pass the limit of
    // 840.
    if (minutes > 59 || total > kMaxOffsetMinutes) return std::nullopt;
    out.offset_minutes = plus ? total : -total;
  }
  if (!in.done()) return std::nullopt;

  // The fields have only been checked for digits so far; a date such as 30 February is refused
  // here.
  const std::optional<int64_t> ticks = to_ticks(c);
  if (!ticks) return std::nullopt;
  out.ticks = *ticks;
  return out;
}

std::optional<LocalDateTime> to_local(const ParsedDateTime& parsed, const WallClock& clock) {
  if (parsed.ticks < 0 || parsed.ticks > kMaxTicks) return std::nullopt;
  if (!parsed.offset_minutes) return local_at(parsed.ticks, clock);
  // An offset is local minus UTC, so it is subtracted to reach UTC and the clock's own is added
  // back. 12:00 at +03:30 is 08:30 UTC, which a clock at +02:00 shows as 10:30.
  const int64_t utc = parsed.ticks - int64_t{*parsed.offset_minutes} * kTicksPerMinute;
  if (utc < 0 || utc > kMaxTicks) return std::nullopt;
  const int32_t offset = clock.offset_at_utc(utc);
  const int64_t local = utc + int64_t{offset} * kTicksPerMinute;
  if (local < 0 || local > kMaxTicks) return std::nullopt;
  return LocalDateTime{local, offset};
}

LocalDateTime local_at(int64_t local_ticks, const WallClock& clock) {
  // The zone is known by UTC moment only: guess the moment with the offset at
  // the local reading, then take the offset at that guess. This settles on
  // the offset in force except inside a change's skipped or repeated hour.
  const int64_t reading = clamp_ticks(local_ticks);
  const int32_t first = clock.offset_at_utc(reading);
  // The second lookup corrects a first one that fell on the wrong side of a change. If the offset
  // goes from -300 to -240 at 07:00 UTC, a reading of 04:00 first finds -300, which guesses 09:00
  // UTC and finds -240.
  const int64_t guess = clamp_ticks(reading - int64_t{first} * kTicksPerMinute);
  // Only the lookups use clamped ticks; the caller's reading is returned unchanged.
  return {local_ticks, clock.offset_at_utc(guess)};
}

int64_t unix_seconds_from_ticks(int64_t utc_ticks) {
  // One tick before 1970 gives second -1, where plain division would give 0.
  return floor_div(clamp_ticks(utc_ticks) - kUnixEpochTicks, kTicksPerSecond);
}

std::optional<int64_t> ticks_from_unix_seconds(int64_t seconds) {
  constexpr int64_t kFirst = -kUnixEpochTicks / kTicksPerSecond;
  constexpr int64_t kLast = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
  // Checking the bounds before multiplying keeps the product from overflowing.
  if (seconds < kFirst || seconds > kLast) return std::nullopt;
  return kUnixEpochTicks + seconds * kTicksPerSecond;
}

}  // namespace zd
