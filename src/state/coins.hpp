#pragma once
// The coin balance lives in the store under "AllScore". Every change of it,
// whatever pays or charges, goes through add_coins, so the read-modify-write
// and the overflow rule are written down once.
#include <cstdint>

#include "platform/services.hpp"

namespace zd {

// a + b, held at the 32-bit limits instead of wrapping.
int32_t saturating_add(int32_t a, int32_t b);

// Reads the balance (0 when absent), adds `amount` (negative to charge) and
// writes the result back; the balance stops at INT32_MAX or INT32_MIN. It
// does not flush: the callers that must make it durable flush themselves.
void add_coins(SettingsStore& store, int32_t amount);

}  // namespace zd
