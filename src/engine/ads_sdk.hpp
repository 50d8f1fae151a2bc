#pragma once
// The simulated advertising SDK. Its events are produced on a thread of its
// own and handed over through a locked queue; the engine delivers them on
// the main thread once per frame, in order, each to the listeners added when
// its delivery begins.
//
//   Unavailable: every operation does nothing; nothing is ever loaded.
//   Scripted:    events come only from script_load/close/error (scenario
//                steps); every call the game makes is recorded.
//   Automatic:   the desktop player's network (see AdNetwork).
//
// All public operations belong to the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ad_event.hpp"
#include "engine/ad_network.hpp"
#include "platform/ads.hpp"

namespace zd {

class AdWorker;

enum class AdsMode { Unavailable, Scripted, Automatic };

struct AdsSetup {
  AdsMode mode = AdsMode::Scripted;
  AutomaticAds automatic;
};

// The calls the game made, for the scenario's `ads` check.
struct AdsRecord {
  std::vector<std::string> configured;
  std::vector<std::string> prepared;  // both kinds, in call order
  std::vector<std::string> shown;     // every show call, loaded or not
  int added = 0;
  int removed = 0;
};

class AdsSdk final : public Ads {
 public:
  // `interstitial_placement` is the deployment's: a placement never prepared
  // loads as interstitial only when it is that one.
  AdsSdk(AdsSetup setup, std::string interstitial_placement);
  ~AdsSdk() override;

  void configure(std::string_view app_id) override;
  void prepare_rewarded(std::string_view placement_id) override;
  void prepare_interstitial(std::string_view placement_id) override;
  AdListenerRef create_listener() override;
  void add_listener(const AdListenerRef& listener) override;
  void remove_listener(const AdListenerRef& listener) override;
  bool is_loaded(std::string_view placement_id) const override;
  void show(std::string_view placement_id) override;

  AdsMode mode() const { return setup_.mode; }

  // Scripted mode. A load marks the placement loaded at once; every event
  // reaches the listeners at the next delivery.
  void script_load(std::string_view placement_id);
  void script_close(std::string_view placement_id, bool rewarded);
  void script_error(std::string_view placement_id, std::string_view reason);
  // The calls since the last take; the record starts afresh.
  AdsRecord take_record() { return std::exchange(record_, {}); }
  size_t listener_count() const { return listeners_.size(); }

  // The rewarded advertisement on screen, until its close is delivered.
  const std::optional<std::string>& showing() const { return showing_; }
  // Automatic mode: the player closes the advertisement before its end.
  void skip();
  // Automatic mode: the person closes the advertisement on screen, with the
  // reward once it has run its length (see AutomaticAds::viewer_closes).
  void close_shown();
  const AdsSetup& setup() const { return setup_; }

  // Called by the engine: the unscaled length of each frame, and the frame's
  // delivery of everything queued since the last one.
  void advance(double unscaled_seconds);
  void deliver_queued();

 private:
  AdKind kind_of(const std::string& placement) const;
  void prepare(std::string_view placement_id, AdKind kind);
  void emit(AdEvent e);
  void dispatch(const AdEvent& e);

  AdsSetup setup_;
  std::string interstitial_placement_;
  bool configured_ = false;
  std::set<std::string, std::less<>> loaded_;
  std::map<std::string, AdKind, std::less<>> kinds_;  // as last prepared
  std::vector<AdListenerRef> listeners_;              // in order of addition
  std::optional<std::string> showing_;
  AdsRecord record_;

  AdEventQueue queue_;
  std::unique_ptr<AdNetwork> network_;  // used on the worker only
  std::unique_ptr<AdWorker> worker_;    // last: its jobs use the above
};

}  // namespace zd
