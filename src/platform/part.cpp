/*
 * Numbers part types from one atomic counter; an object's slots are indexed by those numbers,
 * which stay below kMaxPartTypes.
 */
#include "platform/part.hpp"

#include <atomic>
#include <stdexcept>
#include <string>

namespace zd {

size_t allocate_part_id() {
  static std::atomic<size_t> next{0};
  const size_t id = next.fetch_add(1);
  if (id >= kMaxPartTypes)
    throw std::length_error("more than " + std::to_string(kMaxPartTypes) +
                            " object part types: raise kMaxPartTypes in platform/part.hpp");
  return id;
}

void PartSlots::put(size_t id, Slot slot) {
  // Assigning to the slot destroys the part it held, so pointers to that earlier part dangle.
  if (!slots_) slots_ = std::make_unique<std::array<Slot, kMaxPartTypes>>();
  (*slots_)[id] = std::move(slot);
}

bool PartSlots::empty() const {
  if (!slots_) return true;
  for (const Slot& s : *slots_)
    if (s) return false;
  return true;
}

}  // namespace zd
