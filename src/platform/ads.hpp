#pragma once
// The advertising SDK as components see it: rewarded and interstitial video
// advertisements by placement, and listener objects whose events the SDK
// raises on the main thread during a later frame. Where the platform has no
// SDK every operation does nothing and no placement is ever loaded.
#include <memory>
#include <string>
#include <string_view>

#include "platform/event.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

struct AdError {
  std::string placement_id;
  std::string reason;
};

struct AdReward {
  std::string placement_id;
  bool rewarded = false;
};

// A listener holds no state of its own beyond its handlers; the SDK and every
// component that shares it refer to the same object, so one that was removed
// can be added again unchanged.
class AdListener {
 public:
  AdListener() = default;
  AdListener(const AdListener&) = delete;
  AdListener& operator=(const AdListener&) = delete;

  Event<const AdError&> error;
  Event<const std::string&> rewarded_loaded;  // placement id
  Event<const AdReward&> rewarded_closed;
  Event<const std::string&> interstitial_loaded;  // placement id
};

using AdListenerRef = std::shared_ptr<AdListener>;

class Ads {
 public:
  virtual ~Ads() = default;
  // Repeated calls with the same identifier are harmless.
  virtual void configure(std::string_view app_id) = 0;
  virtual void prepare_rewarded(std::string_view placement_id) = 0;
  virtual void prepare_interstitial(std::string_view placement_id) = 0;
  virtual AdListenerRef create_listener() = 0;
  // A listener receives the events of every placement while it is added.
  // Adding one that is already added, or removing one that is not, changes
  // nothing. Where the SDK is available, an empty handle is refused with
  // std::invalid_argument.
  virtual void add_listener(const AdListenerRef& listener) = 0;
  virtual void remove_listener(const AdListenerRef& listener) = 0;
  virtual bool is_loaded(std::string_view placement_id) const = 0;
  // Shows the loaded advertisement of the placement; a show always makes the
  // placement not loaded.
  virtual void show(std::string_view placement_id) = 0;
};

// Listeners are made by the SDK, never by scene data: a listener field can
// only be set to null, and reads as null or "listener".
template <>
struct Codec<AdListenerRef> {
  static void decode(const Json& j, AdListenerRef& v, Resolver&);
  static Json encode(const AdListenerRef& v, Resolver&);
};

}  // namespace zd
