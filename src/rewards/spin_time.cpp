#include "rewards/spin_time.hpp"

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

void start_cooldown(SettingsStore& store, std::string_view key, const WallClock& clock, int64_t cooldown_ticks) {
  const LocalDateTime next = local_at(clock.now().ticks + cooldown_ticks, clock);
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
  const long long minutes = ticks / kTicksPerMinute % 60;
  const long long seconds = ticks / kTicksPerSecond % 60;
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  return text;
}

}  // namespace zd::spin_time
