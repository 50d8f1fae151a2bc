/*
 * Checks the stored car index against the length of a caller's list.
 */
#include "garage/car_choice.hpp"

namespace zd::garage {

// With 3 cars, a stored 5 or -1 gives 0. A count of 0 also gives 0, so callers rule out an empty
// list first.
int32_t stored_car_within(Services& services, std::string_view who, std::string_view list, size_t count) {
  const int32_t stored = services.store().get_int(selected_car_key, 0);
  if (stored >= 0 && static_cast<size_t>(stored) < count) return stored;
  services.log().warning(std::string(who) + ": stored CarID " + std::to_string(stored) + " has no entry in " +
                         std::string(list) + "; using car 0");
  return 0;
}

}  // namespace zd::garage
