#pragma once
// The car choice travels between the garage and the levels only through the
// store: "CarID" holds the index last browsed to, "Car<index>" holds 3 once
// that car is bought.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services.hpp"

namespace zd::garage {

inline constexpr std::string_view selected_car_key = "CarID";
inline constexpr int32_t owned_mark = 3;

inline std::string owned_key(int32_t car) { return "Car" + std::to_string(car); }

inline bool is_owned(SettingsStore& store, int32_t car) { return store.get_int(owned_key(car), 0) == owned_mark; }

// The stored selection as an index into a list of `count` cars. A selection
// the list has no entry for (a store from a build with more cars, or one
// edited by hand) falls back to car 0 with a warning naming the index, so no
// reader ever indexes past its list.
int32_t stored_car_within(Services& services, std::string_view who, std::string_view list, size_t count);

}  // namespace zd::garage
