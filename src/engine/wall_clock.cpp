/*
 * Supplies wall time from the machine or from a clock moved by hand. Both classes hold or read UTC
 * ticks and pass them with an offset through local_ticks(), so a local reading is worked out anew
 * on each call. A scripted clock changes only through advance() and set(), which keep its UTC
 * ticks within 0 to kMaxTicks.
 */
#include "engine/wall_clock.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/datetime.hpp"

namespace zd {
namespace {

int64_t system_utc_ticks() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(since_epoch).count();
}

// Falls back to 0, plain UTC, when the C library cannot convert the moment. tm_gmtoff is in
// seconds east of UTC and the division cuts toward zero, so -1172 s gives -19 minutes.
int32_t machine_offset_at_utc(int64_t utc_ticks) {
  const std::time_t seconds = static_cast<std::time_t>(unix_seconds_from_ticks(utc_ticks));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int32_t>(local.tm_gmtoff / 60);
}

// Clamped on the way in as well, so no reading, however wild, overflows.
int64_t utc_of(LocalDateTime t) {
  const int64_t local = std::clamp<int64_t>(t.ticks, 0, kMaxTicks);
  return std::clamp<int64_t>(local - int64_t{t.offset_minutes} * kTicksPerMinute, 0, kMaxTicks);
}

int64_t local_ticks(int64_t utc_ticks, int32_t offset_minutes) {
  return std::clamp<int64_t>(utc_ticks + int64_t{offset_minutes} * kTicksPerMinute, 0, kMaxTicks);
}

}  // namespace

LocalDateTime SystemClock::now() const {
  const int64_t utc = system_utc_ticks();
  const int32_t offset = machine_offset_at_utc(utc);
  return {local_ticks(utc, offset), offset};
}

int64_t SystemClock::utc_unix_seconds() const { return unix_seconds_from_ticks(system_utc_ticks()); }

int32_t SystemClock::offset_at_utc(int64_t utc_ticks) const { return machine_offset_at_utc(utc_ticks); }

// The local reading is turned into UTC first: 12:00 at offset 120 is stored as 10:00 UTC.
ScriptedClock::ScriptedClock(LocalDateTime start)
    : ScriptedClock(utc_of(start), start.offset_minutes, false) {}

ScriptedClock::ScriptedClock(int64_t utc_ticks, int32_t fixed_offset, bool machine_zone)
    : utc_ticks_(utc_ticks), fixed_offset_(fixed_offset), machine_zone_(machine_zone) {}

ScriptedClock ScriptedClock::from_machine() { return ScriptedClock(system_utc_ticks(), 0, true); }

LocalDateTime ScriptedClock::now() const {
  const int32_t offset = offset_at_utc(utc_ticks_);
  return {local_ticks(utc_ticks_, offset), offset};
}

int64_t ScriptedClock::utc_unix_seconds() const { return unix_seconds_from_ticks(utc_ticks_); }

int32_t ScriptedClock::offset_at_utc(int64_t utc_ticks) const {
  return machine_zone_ ? machine_offset_at_utc(utc_ticks) : fixed_offset_;
}

void ScriptedClock::advance(double seconds) {
  if (!std::isfinite(seconds)) return;
  const double total = carried_ticks_ + seconds * static_cast<double>(kTicksPerSecond);
  // A step such as 0.3 s lands a hair below its whole tick count in binary;
  // snapping near-integers keeps it from losing a tick every time.
  const double nearest = std::round(total);
  // With 0.75 ticks carried and a step worth 0.5, the total 1.25 moves the clock by 1 and carries
  // 0.25; a total of -1.25 moves it by -1 and carries -0.25.
  double whole = std::abs(total - nearest) < 1e-6 ? nearest : std::trunc(total);
  const double span = static_cast<double>(kMaxTicks) + 1;
  // Bounded before the cast below, since converting a double beyond int64_t's range is undefined.
  whole = std::clamp(whole, -span, span);
  carried_ticks_ = total - whole;
  const int64_t target = utc_ticks_ + static_cast<int64_t>(whole);
  utc_ticks_ = std::clamp<int64_t>(target, 0, kMaxTicks);
  // At either end the remainder is dropped, or the excess of a huge step would be applied again by
  // the next call.
  if (utc_ticks_ != target) carried_ticks_ = 0;
}

void ScriptedClock::set(LocalDateTime moment) {
  utc_ticks_ = utc_of(moment);
  carried_ticks_ = 0;
}

}  // namespace zd
