/*
 * Simulates an advertisement network on a clock that moves only in advance. Requests either report
 * to the output queue at once, as refusals do, or wait in pending_ until their due time. A shown
 * rewarded advertisement occupies showing_ until its close is reported, and another show is
 * refused meanwhile.
 */
#include "engine/ad_network.hpp"

#include <algorithm>

namespace zd {

void AdNetwork::schedule(double delay, AdEvent e) {
  pending_.push_back({now_ + delay, next_order_++, std::move(e)});
}

// Failures count as loads on their way too, so only a waiting close is passed over.
bool AdNetwork::load_pending(const std::string& placement) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
    return p.event.placement_id == placement && p.event.type != AdEvent::Type::RewardedClosed;
  });
}

void AdNetwork::prepare(const std::string& placement, AdKind kind, bool configured) {
  if (!configured) {
    out_.push(AdEvent::error(placement, "the SDK is not configured"));
    return;
  }
  // A second prepare while one is on its way gets the same advertisement.
  if (load_pending(placement)) return;
  schedule(settings_.load_delay, settings_.no_fill ? AdEvent::error(placement, "no fill")
                                                   : AdEvent::loaded(placement, kind, true));
}

void AdNetwork::show(const std::string& placement, AdKind kind, bool loaded) {
  if (!loaded) {
    out_.push(AdEvent::error(placement, "no advertisement is loaded"));
    return;
  }
  if (kind == AdKind::Interstitial) return;  // its close is no event the game uses
  if (showing_) {
    out_.push(AdEvent::error(placement, "an advertisement is already showing"));
    return;
  }
  // This must come before schedule, which gives the close this same number and then raises the
  // counter; skip finds the waiting close by it.
  showing_.emplace(placement, next_order_);
  shown_at_ = now_;
  if (!settings_.viewer_closes) schedule(settings_.ad_length, AdEvent::closed(placement, true));
}

void AdNetwork::close() {
  if (!showing_) return;
  if (!settings_.viewer_closes) {
    skip();
    return;
  }
  // The small tolerance keeps rounding in the summed frame times from costing the reward at
  // exactly the full length.
  out_.push(AdEvent::closed(showing_->first, now_ - shown_at_ + 1e-9 >= settings_.ad_length));
  showing_.reset();
}

void AdNetwork::skip() {
  if (!showing_) return;
  const uint64_t order = showing_->second;
  std::erase_if(pending_, [&](const Pending& p) { return p.order == order; });
  out_.push(AdEvent::closed(showing_->first, false));
  showing_.reset();
}

void AdNetwork::advance(double seconds) {
  now_ += seconds;
  std::vector<Pending> due, later;
  for (auto& p : pending_) (p.due <= now_ + 1e-9 ? due : later).push_back(std::move(p));
  pending_ = std::move(later);
  // One long frame can make several events due, so they go out by due time, and in order of
  // scheduling when the times are equal.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& p : due) {
    if (showing_ && showing_->second == p.order) showing_.reset();
    out_.push(std::move(p.event));
  }
}

}  // namespace zd
