#pragma once
// The stored moment of the next free wheel spin, shared by both spin
// allowances. The text is the round-trip local date-time; one that is
// empty or does not read as a date-time means the free spin is ready, so a
// damaged value never locks the wheel.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.hpp"

namespace zd::spin_time {

// The stored moment in the clock's local time, if the key holds one.
std::optional<LocalDateTime> stored(SettingsStore& store, std::string_view key, const WallClock& clock);

// Local clock time has reached the stored moment, or none is stored.
bool free_spin_ready(SettingsStore& store, std::string_view key, const WallClock& clock);

// A cool-down of this many hours in ticks, to the tick, held within the
// date range: a designer's 10^9 hours is "as long as dates go", not an
// overflow. Not a number reads as no cool-down.
int64_t hours_to_ticks(double hours);

// Stores now plus the cool-down and flushes. A moment past either end of
// the date range is that end.
void start_cooldown(SettingsStore& store, std::string_view key, const WallClock& clock, int64_t cooldown_ticks);

// Time left until the stored moment; 0 when none is stored or it has passed.
int64_t remaining_ticks(SettingsStore& store, std::string_view key, const WallClock& clock);

// "hh:mm:ss" with the whole hours of the span (not wrapped at 24) and at
// least two digits each; a span of 0 or less reads "00:00:00".
std::string format_remaining(int64_t ticks);

}  // namespace zd::spin_time
