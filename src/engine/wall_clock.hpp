#pragma once
// Wall clocks: the machine's own, and one that scenarios move by hand.
//
// Both keep time as UTC ticks and derive the local reading from the zone, so
// the local time and the Unix seconds can never disagree.
#include <cstdint>

#include "platform/services.hpp"

namespace zd {

// Real time in the machine's zone (the C library's localtime rules, TZ
// included). Offsets with seconds, as in some historic zones, are cut to
// whole minutes.
class SystemClock final : public WallClock {
 public:
  LocalDateTime now() const override;
  int64_t utc_unix_seconds() const override;
  int32_t offset_at_utc(int64_t utc_ticks) const override;
};

// A clock that stands still until told to move. By default its zone is a
// fixed offset; from_machine() starts it at the real time and gives it the
// machine's zone, for runs that name no clock but still move it.
class ScriptedClock final : public WallClock {
 public:
  // Starts at that local reading; its offset becomes the zone of the clock.
  explicit ScriptedClock(LocalDateTime start);
  static ScriptedClock from_machine();

  LocalDateTime now() const override;
  int64_t utc_unix_seconds() const override;
  int32_t offset_at_utc(int64_t utc_ticks) const override;

  // Moves by that many seconds, backwards too. Parts of a tick are carried
  // over to the next call, so many small frame steps add up exactly. A
  // non-finite amount is ignored; the clock stops at the ends of the range.
  void advance(double seconds);
  // Moves to the moment given; the zone stays as it is, so a moment written
  // with another offset is read in this clock's zone.
  void set(LocalDateTime moment);

 private:
  ScriptedClock(int64_t utc_ticks, int32_t fixed_offset, bool machine_zone);

  int64_t utc_ticks_;
  double carried_ticks_ = 0;
  int32_t fixed_offset_;
  bool machine_zone_;
};

}  // namespace zd
