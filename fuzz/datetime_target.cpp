// The stored date-time text: what parses formats back to the same moment,
// and every moment formats to a text that parses back to it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common.hpp"
#include "platform/datetime.hpp"
#include "targets.hpp"

namespace zd::fuzz {
namespace {

[[noreturn]] void broken(const char* what, const std::string& text) {
  std::fprintf(stderr, "date-time round trip broken (%s): %s\n", what, text.c_str());
  std::abort();
}

}  // namespace

int datetime(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto parsed = parse_iso8601(text)) {
    const LocalDateTime local{parsed->ticks, parsed->offset_minutes.value_or(0)};
    const std::string again = format_roundtrip(local);
    const auto reparsed = parse_iso8601(again);
    if (!reparsed) broken("formatted text does not parse", again);
    if (reparsed->ticks != parsed->ticks || reparsed->offset_minutes.value_or(0) != local.offset_minutes)
      broken("moment changed", text + " -> " + again);
  }
  // The bytes as a moment and an offset.
  if (size >= 10) {
    int64_t ticks;
    int16_t offset;
    std::memcpy(&ticks, data, sizeof ticks);
    std::memcpy(&offset, data + 8, sizeof offset);
    const LocalDateTime local{ticks, offset % (kMaxOffsetMinutes + 1)};
    const std::string formatted = format_roundtrip(local);
    const auto parsed = parse_iso8601(formatted);
    if (!parsed) broken("formatted moment does not parse", formatted);
    const int64_t clamped = ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks;
    if (parsed->ticks != clamped || parsed->offset_minutes != local.offset_minutes)
      broken("moment changed", std::to_string(ticks) + " -> " + formatted);
  }
  return 0;
}

}  // namespace zd::fuzz
