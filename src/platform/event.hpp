#pragma once
// Handler lists with identity, so code can remove exactly what it added.
// A handler may carry a liveness token: once its owner is gone it is skipped,
// so a destroyed component is never called back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

struct HandlerKey {
  const void* owner = nullptr;
  std::string name;
  friend bool operator==(const HandlerKey&, const HandlerKey&) = default;
};

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  void add(HandlerKey key, Fn fn, std::weak_ptr<void> alive = {}) {
    const bool guarded = !alive.expired();
    slots_.push_back({std::move(key), std::move(fn), std::move(alive), guarded});
  }
  // Removes the most recently added handler with this key, as a delegate
  // subtraction would. Returns whether one was found.
  bool remove(const HandlerKey& key) {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
      if (it->key == key) {
        slots_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool contains(const HandlerKey& key) const {
    for (const auto& s : slots_)
      if (s.key == key) return true;
    return false;
  }
  void clear() { slots_.clear(); }
  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }

  // Handlers added or removed by a handler take effect at the next invoke.
  void invoke(Args... args) const {
    const std::vector<Slot> snapshot = slots_;
    for (const auto& s : snapshot) {
      if (s.guarded && s.alive.expired()) continue;
      s.fn(args...);
    }
  }

 private:
  struct Slot {
    HandlerKey key;
    Fn fn;
    std::weak_ptr<void> alive;
    bool guarded = false;
  };
  std::vector<Slot> slots_;
};

}  // namespace zd
