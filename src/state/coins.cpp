/*
 * Changes the stored coin balance through an addition that cannot wrap.
 */
#include "state/coins.hpp"

#include <limits>

namespace zd {

int32_t saturating_add(int32_t a, int32_t b) {
  // Widening before adding keeps the sum exact: INT32_MAX plus 1 is 2147483648 here and is then
  // held at INT32_MAX.
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

void add_coins(SettingsStore& store, int32_t amount) {
  store.set_int("AllScore", saturating_add(store.get_int("AllScore", 0), amount));
}

}  // namespace zd
