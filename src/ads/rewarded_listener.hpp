#pragma once
// The set-up the rewarded placements of a level share: configure the SDK,
// prepare the rewarded placement, and listen to its three events with the
// component's own handlers, guarded by the component's liveness.
#include <string>

#include "platform/ads.hpp"
#include "platform/component.hpp"

namespace zd::rewarded {

template <class C>
AdListenerRef listen(C& c, const std::string& app_id, const std::string& placement) {
  Ads& ads = c.services().ads();
  ads.configure(app_id);
  ads.prepare_rewarded(placement);
  AdListenerRef listener = ads.create_listener();
  listener->error.add(c.handler("OnError"), [&c](const AdError& e) { c.OnError(e); }, c.alive());
  listener->rewarded_loaded.add(c.handler("OnRewardedLoaded"),
                                [&c](const std::string& id) { c.OnRewardedLoaded(id); }, c.alive());
  listener->rewarded_closed.add(c.handler("OnRewardedClosed"),
                                [&c](const AdReward& r) { c.OnRewardedClosed(r); }, c.alive());
  ads.add_listener(listener);
  return listener;
}

// Takes the component's handlers off its listener, which may outlive it.
inline void stop_listening(const Component& c, const AdListenerRef& listener) {
  if (!listener) return;
  listener->error.remove(c.handler("OnError"));
  listener->rewarded_loaded.remove(c.handler("OnRewardedLoaded"));
  listener->rewarded_closed.remove(c.handler("OnRewardedClosed"));
}

}  // namespace zd::rewarded
