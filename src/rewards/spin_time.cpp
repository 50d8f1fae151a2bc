/*
 * Keeps the next free spin as date-time text under a settings key and compares it with the wall
 * clock. start_cooldown writes the text; free_spin_ready and remaining_ticks both read it through
 * stored, so they agree that a missing or unreadable value means no wait. All arithmetic is in
 * ticks.
 */
#include "rewards/spin_time.hpp"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "platform/datetime.hpp"

namespace zd::spin_time {

std::optional<LocalDateTime> stored(SettingsStore& store, std::string_view key, const WallClock& clock) {
  const std::string text = store.get_string(key, "");
  if (text.empty()) return std::nullopt;
  const std::optional<ParsedDateTime> parsed = parse_iso8601(text);
  if (!parsed) return std::nullopt;
  return to_local(*parsed, clock);
}

bool free_spin_ready(SettingsStore& store, std::string_view key, const WallClock& clock) {
  const std::optional<LocalDateTime> next = stored(store, key, clock);
  return !next || clock.now().ticks >= next->ticks;
}

int64_t hours_to_ticks(double hours) {
  if (std::isnan(hours)) return 0;
  const double ticks = hours * static_cast<double>(kTicksPerHour);
  // Range is tested while the value is still a double, because llround gives no specified result
  // for a number that does not fit its return type.
  if (ticks >= static_cast<double>(kMaxTicks)) return kMaxTicks;
  if (ticks <= -static_cast<double>(kMaxTicks)) return -kMaxTicks;
  return std::llround(ticks);
}

void start_cooldown(SettingsStore& store, std::string_view key, const WallClock& clock, int64_t cooldown_ticks) {
  // Both lie within ±kMaxTicks after clamping, so the sum cannot overflow.
  const int64_t now = std::clamp(clock.now().ticks, int64_t{0}, kMaxTicks);
  const int64_t step = std::clamp(cooldown_ticks, -kMaxTicks, kMaxTicks);
  const LocalDateTime next = local_at(std::clamp(now + step, int64_t{0}, kMaxTicks), clock);
  store.set_string(key, format_roundtrip(next));
  store.flush();
}

int64_t remaining_ticks(SettingsStore& store, std::string_view key, const WallClock& clock) {
  const std::optional<LocalDateTime> next = stored(store, key, clock);
  if (!next) return 0;
  const int64_t left = next->ticks - clock.now().ticks;
  return left > 0 ? left : 0;
}

std::string format_remaining(int64_t ticks) {
  if (ticks <= 0) ticks = 0;
  const long long hours = ticks / kTicksPerHour;
  // Division comes before the remainder, so this is whole minutes within the hour: a span of 90061
  // seconds reads "25:01:01".
  const long long minutes = ticks / kTicksPerMinute % 60;
  const long long seconds = ticks / kTicksPerSecond % 60;
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  return text;
}

}  // namespace zd::spin_time
