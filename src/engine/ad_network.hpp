#pragma once
// The advertisement network of the automatic SDK, for the desktop player: a
// prepared placement fills after a short delay (or reports "no fill"), and a
// shown rewarded advertisement closes with the reward once it has run its
// length, or without it when the player skips. It lives on the SDK's thread
// and keeps time by the unscaled frame time it is given, so advertisements
// run on while the game is paused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ad_event.hpp"

namespace zd {

struct AutomaticAds {
  double load_delay = 1.5;  // seconds from prepare to the loaded report
  double ad_length = 5.0;   // seconds a rewarded advertisement runs
  bool no_fill = false;     // every prepare fails with "no fill"
  // A person closes the advertisement (the player's overlay): it stays on
  // screen after its length until `close`, instead of closing by itself.
  bool viewer_closes = false;
};

class AdNetwork {
 public:
  AdNetwork(AutomaticAds settings, AdEventQueue& out) : settings_(settings), out_(out) {}

  void prepare(const std::string& placement, AdKind kind, bool configured);
  void show(const std::string& placement, AdKind kind, bool loaded);
  void skip();
  // Closes the advertisement on screen: with the reward when it has run its
  // length, without it before.
  void close();
  void advance(double seconds);

 private:
  struct Pending {
    double due = 0;
    uint64_t order = 0;
    AdEvent event;
  };
  void schedule(double delay, AdEvent e);
  bool load_pending(const std::string& placement) const;

  AutomaticAds settings_;
  AdEventQueue& out_;
  double now_ = 0;
  uint64_t next_order_ = 0;
  std::vector<Pending> pending_;
  // The rewarded advertisement on screen and the order of its close.
  std::optional<std::pair<std::string, uint64_t>> showing_;
  double shown_at_ = 0;
};

}  // namespace zd
