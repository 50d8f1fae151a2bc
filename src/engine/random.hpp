#pragma once
// Uniform random integers that a scenario can script.
//
// Scripted values are handed out in turn before any real draw. A scripted
// value outside the range asked for is a fault of the script: it is noted as a
// failure and a real draw from the range takes its place, so the caller never
// sees a value it did not ask for.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.hpp"

namespace zd {

class ScriptableRandom final : public Random {
 public:
  // Seeded from std::random_device.
  ScriptableRandom();
  explicit ScriptableRandom(uint32_t seed);
  // Every bit of the seed counts, so nearby 64-bit seeds give unrelated draws.
  static ScriptableRandom from_seed64(uint64_t seed);

  // Both bounds included; with min above max the draw is over the range
  // between them, as if they came the other way round.
  int32_t uniform(int32_t min, int32_t max) override;

  // The next draws return these values, in order. Values of an earlier script
  // that were not drawn yet are dropped.
  void script(std::vector<int32_t> values);
  std::size_t scripted_left() const { return scripted_.size(); }

  // Failures noted since the last call, oldest first, such as
  // "random draw 7 is outside 0..5".
  std::vector<std::string> take_failures();

 private:
  explicit ScriptableRandom(std::mt19937 engine) : engine_(std::move(engine)) {}
  std::mt19937 engine_;
  std::deque<int32_t> scripted_;
  std::vector<std::string> failures_;
};

}  // namespace zd
