#pragma once
// Storage for the parts an object carries (rectangle, collider, light, ...).
// Every part type gets a small number once per process, and an object keeps
// its parts in a fixed array indexed by it, so reading a part is two loads:
// no lookup by name and no cast that checks types.
#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace zd {

inline constexpr size_t kMaxPartTypes = 32;

// Hands out the next part number; throws past kMaxPartTypes.
size_t allocate_part_id();

template <class P>
size_t part_id() {
  static const size_t id = allocate_part_id();
  return id;
}

class PartSlots {
 public:
  PartSlots() = default;
  PartSlots(PartSlots&&) noexcept = default;
  PartSlots& operator=(PartSlots&&) noexcept = default;

  // Replaces any part of that type the object had.
  template <class P, class... Args>
  P& emplace(Args&&... args) {
    auto made = std::make_unique<P>(std::forward<Args>(args)...);
    P& part = *made;
    put(part_id<P>(), Slot(made.release(), Destroy{&destroy<P>}));
    return part;
  }
  template <class P>
  P* get() const {
    return static_cast<P*>(get(part_id<P>()));
  }
  void* get(size_t id) const { return slots_ ? (*slots_)[id].get() : nullptr; }
  template <class P>
  bool has() const {
    return get<P>() != nullptr;
  }
  bool empty() const;

 private:
  struct Destroy {
    void (*fn)(void*) = nullptr;
    void operator()(void* p) const {
      if (fn) fn(p);
    }
  };
  using Slot = std::unique_ptr<void, Destroy>;
  template <class P>
  static void destroy(void* p) {
    std::default_delete<P>{}(static_cast<P*>(p));
  }
  void put(size_t id, Slot slot);

  // Allocated with the first part, so an object without parts costs a
  // pointer.
  std::unique_ptr<std::array<Slot, kMaxPartTypes>> slots_;
};

}  // namespace zd
