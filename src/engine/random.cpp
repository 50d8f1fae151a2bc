/*
 * Draws integers from a Mersenne Twister once the scripted values are used up. The ways to make a
 * generator differ only in how they seed that engine.
 */
#include "engine/random.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zd {
namespace {

std::mt19937 seeded_from_device() {
  std::random_device device;
  std::array<std::random_device::result_type, 8> words{};
  // std::ref is needed because a random_device cannot be copied.
  std::generate(words.begin(), words.end(), std::ref(device));
  std::seed_seq seq(words.begin(), words.end());
  return std::mt19937(seq);
}

}  // namespace

ScriptableRandom::ScriptableRandom() : engine_(seeded_from_device()) {}

ScriptableRandom::ScriptableRandom(uint32_t seed) : engine_(seed) {}

ScriptableRandom ScriptableRandom::from_seed64(uint64_t seed) {
  // Low half first, then the high half: 0x100000002 gives the words 2 and 1.
  std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
  return ScriptableRandom(std::mt19937(seq));
}

int32_t ScriptableRandom::uniform(int32_t min, int32_t max) {
  const int32_t low = std::min(min, max);
  const int32_t high = std::max(min, max);
  if (!scripted_.empty()) {
    const int32_t value = scripted_.front();
    // Taken off the queue even when it is out of range, so a bad value is reported once and does
    // not block those behind it.
    scripted_.pop_front();
    if (value >= low && value <= high) return value;
    failures_.push_back("random draw " + std::to_string(value) + " is outside " +
                        std::to_string(low) + ".." + std::to_string(high));
  }
  return std::uniform_int_distribution<int32_t>(low, high)(engine_);
}

void ScriptableRandom::script(std::vector<int32_t> values) {
  scripted_.assign(values.begin(), values.end());
}

std::vector<std::string> ScriptableRandom::take_failures() { return std::exchange(failures_, {}); }

}  // namespace zd
