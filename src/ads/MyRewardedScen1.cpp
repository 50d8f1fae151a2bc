/*
 * Runs the wheel's viewing as a cycle around one flag, isShowingAd. Starting looks up the coin
 * offer's listener, adds the channel's own and schedules a first preparation. A show request takes
 * the offer's listener off, raises the flag and shows; the close or error that follows lowers the
 * flag and goes through report, which tells the subscribers, puts the offer's listener back and
 * schedules the next preparation. Events heard while the flag is down bring no report. A second
 * flag, isPreparing, keeps requests from overlapping.
 */
#include "ads/MyRewardedScen1.hpp"

#include <exception>

#include "ads/ad_config.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {
// Gives the SDK a moment after a start or a viewing before the next request.
constexpr double prepare_delay = 0.5;
// Must stay the same text as the name describe gives PrepareAd, because on_start and report hand
// this name to invoke.
constexpr const char* prepare_op = "PrepareAd";
}  // namespace

void MyRewardedScen1::describe(TypeBuilder<MyRewardedScen1>& t) {
  t.summary("The lucky wheel's advertisement channel. The SDK gives every event to every listener, so while the wheel's own advertisement runs the channel takes the scene's coin offer (MyRewardedScen) off the SDK; otherwise that viewing would pay the offer's coins as well as the wheel's extra spin. Each shown advertisement ends in one OnAdResult report.");
  t.field("_AdID", &MyRewardedScen1::_AdID).doc("the placement identifier of the wheel's rewarded advertisement: a configured 36-character UUID text, different from the placement identifiers of");
  t.field("listener", &MyRewardedScen1::listener).doc("the channel's own listener");
  t.field("isShowingAd", &MyRewardedScen1::isShowingAd).doc("the wheel's advertisement has been asked to show and has not yet closed or failed");
  t.field("isPreparing", &MyRewardedScen1::isPreparing).doc("a prepare request for _AdID is outstanding");
  t.field("originalListener", &MyRewardedScen1::originalListener).doc("the listener of the MyRewardedScen component, once found");
  t.field("originalScript", &MyRewardedScen1::originalScript).doc("the MyRewardedScen component found in the scene by the last search, or none");
  t.property("IsAdReady", &MyRewardedScen1::IsAdReady);
  t.property("IsShowingAd", &MyRewardedScen1::IsShowingAd);
  t.op("ShowRewardedAd", &MyRewardedScen1::ShowRewardedAd);
  t.internal_op("FindOriginalListener", &MyRewardedScen1::FindOriginalListener);
  t.internal_op("SetupListener", &MyRewardedScen1::SetupListener);
  t.internal_op("PrepareAd", &MyRewardedScen1::PrepareAd);
  t.internal_op("RemoveOriginalListener", &MyRewardedScen1::RemoveOriginalListener);
  t.internal_op("RestoreOriginalListener", &MyRewardedScen1::RestoreOriginalListener);
}

void MyRewardedScen1::on_create() { ad_config::fill(_AdID, services(), ad_config::wheel_placement); }

// The offer may not have started yet, so an empty originalListener is no failure here;
// ShowRewardedAd searches again before it needs it.
void MyRewardedScen1::on_start() {
  FindOriginalListener();
  SetupListener();
  invoke(prepare_op, prepare_delay);
}

// The handlers come off under the names SetupListener added them with; a name changed in one place
// must change in the other.
void MyRewardedScen1::on_destroy() {
  if (listener) {
    listener->rewarded_loaded.remove(handler("OnRewardedAdLoaded"));
    listener->rewarded_closed.remove(handler("OnRewardedAdClosed"));
    listener->error.remove(handler("OnError"));
  }
  // The offer's listener is off the SDK while a viewing is open. Without this step, destroying the
  // channel in the middle of one would leave the offer deaf for good.
  if (isShowingAd) RestoreOriginalListener();
}

bool MyRewardedScen1::IsAdReady() const { return services().ads().is_loaded(_AdID); }

// Each search replaces originalScript, but originalListener changes only when a component is
// found, so a failed search keeps the earlier listener. A found offer that has not started yet
// hands over an empty one.
void MyRewardedScen1::FindOriginalListener() {
  Log& log = services().log();
  MyRewardedScen* found = services().scenes().find_component<MyRewardedScen>();
  originalScript = found ? CompRef<MyRewardedScen>(found->object()) : CompRef<MyRewardedScen>();
  if (!found) {
    log.warning("MyRewardedScen1: MyRewardedScen پیدا نشد.");
    return;
  }
  try {
    originalListener = found->own_listener();
    if (originalListener)
      log.info("MyRewardedScen1: Original Listener Found.");
    else
      log.warning("MyRewardedScen1: Original Listener هنوز ساخته نشده.");
  } catch (const std::exception& e) {
    log.error(std::string("MyRewardedScen1: Error finding original listener: ") + e.what());
  }
}

void MyRewardedScen1::SetupListener() {
  // A second call would otherwise add a second listener and have each event handled twice.
  if (listener) return;
  Ads& ads = services().ads();
  listener = ads.create_listener();
  // The lambdas hold a bare pointer to this channel, so each is registered together with alive(),
  // and under a name by which on_destroy can remove it.
  listener->rewarded_loaded.add(handler("OnRewardedAdLoaded"),
                                [this](const std::string& id) { OnRewardedAdLoaded(id); }, alive());
  listener->rewarded_closed.add(handler("OnRewardedAdClosed"), [this](const AdReward& r) { OnRewardedAdClosed(r); },
                                alive());
  listener->error.add(handler("OnError"), [this](const AdError& e) { OnError(e); }, alive());
  ads.add_listener(listener);
}

// Asks for an advertisement unless a request is outstanding or one is already loaded. isPreparing
// then stays up until the load event, an error for this placement, or report lowers it.
void MyRewardedScen1::PrepareAd() {
  if (isPreparing) return;
  Ads& ads = services().ads();
  if (ads.is_loaded(_AdID)) {
    isPreparing = false;
    return;
  }
  // Raised before the request, so that an event arriving during the call would find the flag up
  // and could lower it.
  isPreparing = true;
  services().log().info("MyRewardedScen1: Preparing Lucky Wheel Ad");
  ads.prepare_rewarded(_AdID);
}

void MyRewardedScen1::OnRewardedAdLoaded(const std::string& placement_id) {
  // Loads of other placements are heard here too and must not end the wheel's own wait.
  if (placement_id != _AdID) return;
  isPreparing = false;
  services().log().info("MyRewardedScen1: Lucky Wheel Ad Loaded");
}

// With nothing loaded, the request only starts a preparation: no viewing opens and OnAdResult
// stays silent, so a caller waiting for a result should look at IsAdReady first.
void MyRewardedScen1::ShowRewardedAd() {
  if (isShowingAd) return;
  if (services().ads().is_loaded(_AdID)) {
    // The coin offer may have created its listener after this channel started.
    if (!originalListener) FindOriginalListener();
    // Has to come before show, or the offer could still hear this viewing close and pay for it.
    RemoveOriginalListener();
    // Raised before show, since OnRewardedAdClosed and OnError report only while it is up.
    isShowingAd = true;
    services().log().info("MyRewardedScen1: SHOW LUCKY WHEEL AD");
    services().ads().show(_AdID);
  } else {
    services().log().info("MyRewardedScen1: Ad is not ready.");
    PrepareAd();
  }
}

// Finding no listener is only logged, and the viewing goes ahead: a scene without the coin offer
// has nothing to take off.
void MyRewardedScen1::RemoveOriginalListener() {
  Log& log = services().log();
  if (!originalListener) {
    log.warning("MyRewardedScen1: Original Listener not found.");
    return;
  }
  // A failure is logged and goes no further, so ShowRewardedAd still shows the advertisement.
  try {
    services().ads().remove_listener(originalListener);
    log.info("MyRewardedScen1: Original MyRewardedScen Listener REMOVED.");
  } catch (const std::exception& e) {
    log.error(std::string("MyRewardedScen1: Could not remove original listener: ") + e.what());
  }
}

// The reference is kept after the listener is added back, so the next viewing can take it off
// again without a new search.
void MyRewardedScen1::RestoreOriginalListener() {
  if (!originalListener) return;
  try {
    services().ads().add_listener(originalListener);
    services().log().info("MyRewardedScen1: Original MyRewardedScen Listener RESTORED.");
  } catch (const std::exception& e) {
    services().log().error(std::string("MyRewardedScen1: Could not restore original listener: ") + e.what());
  }
}

void MyRewardedScen1::OnRewardedAdClosed(const AdReward& reward) {
  // Closes heard while no wheel viewing is open, such as the coin offer's, end here.
  if (!isShowingAd) return;
  // Lowered before the report, so subscribers see IsShowingAd as false and a later error or close
  // for the same viewing brings no second report.
  isShowingAd = false;
  const bool rewarded = reward.rewarded;
  services().log().info(std::string("MyRewardedScen1: Lucky Wheel Ad Closed - Rewarded = ") +
                        (rewarded ? "True" : "False"));
  report(rewarded);
}

void MyRewardedScen1::OnError(const AdError& error) {
  if (!isShowingAd) {
    // A failed preparation of the wheel's own placement must not leave the
    // channel waiting for a load that will never come: the next show request
    // asks again. It is not retried here, so a placement without fill does
    // not turn into a loop of requests.
    if (error.placement_id == _AdID) isPreparing = false;
    return;
  }
  isShowingAd = false;
  services().log().error("MyRewardedScen1: Lucky Wheel Ad Error");
  report(false);
}

// Subscribers run first, while the offer's listener is still off the SDK. Clearing isPreparing
// matters for the scheduled PrepareAd, which would return at once if the flag were still up from
// an earlier request.
void MyRewardedScen1::report(bool rewarded) {
  OnAdResult.invoke(rewarded);
  RestoreOriginalListener();
  isPreparing = false;
  invoke(prepare_op, prepare_delay);
}

}  // namespace zd
