#pragma once
// What the simulated advertising SDK reports, and the locked queue through
// which its thread hands reports to the main thread.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zd {

enum class AdKind { Rewarded, Interstitial };

struct AdEvent {
  enum class Type { Error, RewardedLoaded, RewardedClosed, InterstitialLoaded };
  Type type = Type::Error;
  std::string placement_id;
  std::string reason;     // Error
  bool rewarded = false;  // RewardedClosed
  // The placement becomes loaded when the event is delivered (the automatic
  // network); a scripted load marks it at once instead.
  bool marks_loaded = false;

  static AdEvent loaded(std::string placement, AdKind kind, bool marks_loaded) {
    return {kind == AdKind::Rewarded ? Type::RewardedLoaded : Type::InterstitialLoaded, std::move(placement), {},
            false, marks_loaded};
  }
  static AdEvent closed(std::string placement, bool rewarded) {
    return {Type::RewardedClosed, std::move(placement), {}, rewarded, false};
  }
  static AdEvent error(std::string placement, std::string reason) {
    return {Type::Error, std::move(placement), std::move(reason), false, false};
  }
};

class AdEventQueue {
 public:
  void push(AdEvent e) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(e));
  }
  // Everything queued so far, oldest first.
  std::vector<AdEvent> take_all() {
    const std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<AdEvent> events_;
};

}  // namespace zd
