/*
 * Keeps the game's view of the advertisements on the main thread and leaves the production of
 * events to a worker thread. A call updates loaded_, showing_ or the record at once; in automatic
 * mode it then submits a job to the network, which reports through queue_. deliver_queued waits
 * for the submitted jobs, takes the queued events, brings the main thread's state up to date and
 * calls the listeners. Jobs receive copies of the main thread's values, so the two threads share
 * just the queue and the worker's own locked state.
 */
#include "engine/ads_sdk.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/ad_worker.hpp"

namespace zd {

AdsSdk::AdsSdk(AdsSetup setup, std::string interstitial_placement)
    : setup_(setup), interstitial_placement_(std::move(interstitial_placement)) {
  // Without a worker or network, the methods that would use them must test the mode first. In
  // scripted mode there is a worker but network_ stays null.
  if (setup_.mode == AdsMode::Unavailable) return;
  if (setup_.mode == AdsMode::Automatic) network_ = std::make_unique<AdNetwork>(setup_.automatic, queue_);
  worker_ = std::make_unique<AdWorker>();
}

// Defined here because the header only declares AdWorker, and destroying the unique_ptr needs the
// full type.
AdsSdk::~AdsSdk() = default;

bool AdsSdk::is_loaded(std::string_view placement_id) const { return loaded_.count(placement_id) > 0; }

// The kind given at the last prepare wins, even for the placement named at construction.
AdKind AdsSdk::kind_of(const std::string& placement) const {
  if (auto it = kinds_.find(placement); it != kinds_.end()) return it->second;
  return placement == interstitial_placement_ ? AdKind::Interstitial : AdKind::Rewarded;
}

void AdsSdk::configure(std::string_view app_id) {
  if (setup_.mode == AdsMode::Unavailable) return;
  configured_ = true;
  if (setup_.mode == AdsMode::Scripted) record_.configured.emplace_back(app_id);
}

void AdsSdk::prepare_rewarded(std::string_view placement_id) { prepare(placement_id, AdKind::Rewarded); }
void AdsSdk::prepare_interstitial(std::string_view placement_id) { prepare(placement_id, AdKind::Interstitial); }

void AdsSdk::prepare(std::string_view placement_id, AdKind kind) {
  if (setup_.mode == AdsMode::Unavailable) return;
  std::string placement(placement_id);
  kinds_[placement] = kind;
  if (setup_.mode == AdsMode::Scripted) {
    record_.prepared.push_back(std::move(placement));
    return;
  }
  // configured_ is copied when prepare is called, so a configure that comes later does not rescue
  // this request.
  worker_->submit([net = network_.get(), placement, kind, configured = configured_] {
    net->prepare(placement, kind, configured);
  });
}

AdListenerRef AdsSdk::create_listener() { return std::make_shared<AdListener>(); }

void AdsSdk::add_listener(const AdListenerRef& listener) {
  if (setup_.mode == AdsMode::Unavailable) return;
  if (!listener) throw std::invalid_argument("add listener: no listener given");
  if (setup_.mode == AdsMode::Scripted) ++record_.added;
  // Adding a listener twice still delivers each event to it once, though the scripted record
  // counts both calls.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AdsSdk::remove_listener(const AdListenerRef& listener) {
  if (setup_.mode == AdsMode::Unavailable) return;
  if (!listener) throw std::invalid_argument("remove listener: no listener given");
  if (setup_.mode == AdsMode::Scripted) ++record_.removed;
  std::erase(listeners_, listener);
}

void AdsSdk::show(std::string_view placement_id) {
  if (setup_.mode == AdsMode::Unavailable) return;
  std::string placement(placement_id);
  // Showing uses up the load: a second show of the same placement without a new load finds
  // was_loaded false, and the automatic network answers with an error.
  const bool was_loaded = loaded_.erase(placement) > 0;
  const AdKind kind = kind_of(placement);
  // Set here rather than when the network handles the job, so skip and close_shown already work in
  // the same frame.
  if (was_loaded && kind == AdKind::Rewarded && !showing_) showing_ = placement;
  if (setup_.mode == AdsMode::Scripted) {
    record_.shown.push_back(std::move(placement));
    return;
  }
  worker_->submit([net = network_.get(), placement, kind, was_loaded] { net->show(placement, kind, was_loaded); });
}

void AdsSdk::skip() {
  if (setup_.mode != AdsMode::Automatic || !showing_) return;
  worker_->submit([net = network_.get()] { net->skip(); });
}

void AdsSdk::close_shown() {
  if (setup_.mode != AdsMode::Automatic || !showing_) return;
  worker_->submit([net = network_.get()] { net->close(); });
}

void AdsSdk::emit(AdEvent e) {
  if (setup_.mode == AdsMode::Unavailable) return;
  // Scripted events take the worker's path too, so they arrive in the queue in the order they were
  // emitted and from the SDK's thread.
  worker_->submit([q = &queue_, e = std::move(e)]() mutable { q->push(std::move(e)); });
}

void AdsSdk::script_load(std::string_view placement_id) {
  if (setup_.mode == AdsMode::Unavailable) return;
  std::string placement(placement_id);
  loaded_.insert(placement);
  const AdKind kind = kind_of(placement);
  // The false matters when the game shows the placement before delivery: show removes it from
  // loaded_, and delivering this report must not put it back.
  emit(AdEvent::loaded(std::move(placement), kind, false));
}

void AdsSdk::script_close(std::string_view placement_id, bool rewarded) {
  emit(AdEvent::closed(std::string(placement_id), rewarded));
}

void AdsSdk::script_error(std::string_view placement_id, std::string_view reason) {
  emit(AdEvent::error(std::string(placement_id), std::string(reason)));
}

void AdsSdk::advance(double unscaled_seconds) {
  if (setup_.mode != AdsMode::Automatic) return;
  worker_->submit([net = network_.get(), unscaled_seconds] { net->advance(unscaled_seconds); });
}

void AdsSdk::deliver_queued() {
  if (setup_.mode == AdsMode::Unavailable) return;
  // What the game asked of the SDK before this frame has been answered by
  // now, so a run of frames plays the same way every time.
  worker_->settle();
  // The batch is taken whole before any handler runs, so an event that a handler causes waits for
  // a later delivery.
  for (const AdEvent& e : queue_.take_all()) {
    // State changes come before dispatch, so a handler told of a load can call show at once, and
    // one told of a close no longer finds the advertisement showing.
    if (e.marks_loaded) loaded_.insert(e.placement_id);
    if (e.type == AdEvent::Type::RewardedClosed && showing_ == e.placement_id) showing_.reset();
    dispatch(e);
  }
}

void AdsSdk::dispatch(const AdEvent& e) {
  // Listeners added or removed by a handler take effect from the next event.
  const std::vector<AdListenerRef> receivers = listeners_;
  // The copied references also keep a listener alive when a handler removes it during this event.
  for (const AdListenerRef& l : receivers) {
    switch (e.type) {
      case AdEvent::Type::Error:
        l->error.invoke(AdError{e.placement_id, e.reason});
        break;
      case AdEvent::Type::RewardedLoaded:
        l->rewarded_loaded.invoke(e.placement_id);
        break;
      case AdEvent::Type::RewardedClosed:
        l->rewarded_closed.invoke(AdReward{e.placement_id, e.rewarded});
        break;
      case AdEvent::Type::InterstitialLoaded:
        l->interstitial_loaded.invoke(e.placement_id);
        break;
    }
  }
}

}  // namespace zd
