/*
 * Decides when the wheel may turn, charges for each spin and passes the request on to LuckyWheel.
 * The free spin is a stored time that is compared with the clock, and the extra spin is a stored
 * flag, so neither lives in a member. Button clicks lead to Spin or ShowRewardedAd, and the
 * advertisement's outcome comes back later through OnAdResult. UpdateUI recomputes every control
 * from the store, the wheel and the channel, so it can be called at any time and in any order.
 */
#include "rewards/LuckyWheelAdSpin.hpp"

#include "platform/datetime.hpp"
#include "platform/handlers.hpp"
#include "rewards/spin_time.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void LuckyWheelAdSpin::describe(TypeBuilder<LuckyWheelAdSpin>& t) {
  t.summary("The wheel's spin allowance: one free spin, then a cool-down during which one extra spin can be earned by watching the wheel's advertisement. It binds the spin and watch buttons itself and drives the wheel screen's controls every frame. An extra spin is used before the free one.");
  t.field("luckyWheel", &LuckyWheelAdSpin::luckyWheel).doc("the wheel to spin; required for a spin");
  t.field("spinButton", &LuckyWheelAdSpin::spinButton).doc("the spin button; the component binds its click to Spin");
  t.field("spinReadyText", &LuckyWheelAdSpin::spinReadyText).doc("indicator shown while a spin can be made");
  t.field("spinTimerText", &LuckyWheelAdSpin::spinTimerText).doc("count-down of the cool-down; its object is shown only while no spin is available");
  t.field("watchAdButton", &LuckyWheelAdSpin::watchAdButton).doc("the component binds its click to ShowRewardedAd");
  t.field("rewardedAd", &LuckyWheelAdSpin::rewardedAd).doc("the lucky-wheel advertisement channel");
  t.field("cooldownHours", &LuckyWheelAdSpin::cooldownHours).doc("cool-down after a free spin");
  t.op("Spin", &LuckyWheelAdSpin::Spin);
  t.op("ShowRewardedAd", &LuckyWheelAdSpin::ShowRewardedAd);
  t.op("CanSpin", &LuckyWheelAdSpin::CanSpin);
  t.internal_op("OnAdResult", &LuckyWheelAdSpin::OnAdResult);
  t.internal_op("IsFreeSpinReady", &LuckyWheelAdSpin::IsFreeSpinReady);
  t.internal_op("HasExtraSpin", &LuckyWheelAdSpin::HasExtraSpin);
  t.internal_op("SetNextSpinTime", &LuckyWheelAdSpin::SetNextSpinTime);
  t.internal_op("GetTimerText", &LuckyWheelAdSpin::GetTimerText);
  t.internal_op("UpdateUI", &LuckyWheelAdSpin::UpdateUI);
}

void LuckyWheelAdSpin::on_start() {
  // Bound exactly once, even if the scene started this component's handlers
  // off some other way.
  if (Button* b = spinButton.get()) b->onClick.remove(handler("Spin"));
  on_click(*this, spinButton, "Spin", [this] { Spin(); });
  if (Button* b = watchAdButton.get()) b->onClick.remove(handler("ShowRewardedAd"));
  on_click(*this, watchAdButton, "ShowRewardedAd", [this] { ShowRewardedAd(); });
  if (MyRewardedScen1* channel = rewardedAd.get())
    channel->OnAdResult.add(handler("OnAdResult"), [this](bool rewarded) { OnAdResult(rewarded); }, alive());
  UpdateUI();
}

// Polled because a cool-down runs out by the clock alone, with no event to announce it.
void LuckyWheelAdSpin::on_frame() { UpdateUI(); }

// The subscription's callback captures this component, so it is taken off the channel here.
void LuckyWheelAdSpin::on_destroy() {
  // The channel may already be gone when the whole scene is discarded.
  if (MyRewardedScen1* channel = rewardedAd.get()) channel->OnAdResult.remove(handler("OnAdResult"));
}

bool LuckyWheelAdSpin::IsFreeSpinReady() {
  return spin_time::free_spin_ready(services().store(), NextSpinKey, services().clock());
}

// Only the exact value 1 counts as a spin; a missing key reads as 0.
bool LuckyWheelAdSpin::HasExtraSpin() { return services().store().get_int(ExtraSpinKey, 0) == 1; }

// Covers the allowance only and can be true while the wheel turns. Spin and UpdateUI test for that
// separately.
bool LuckyWheelAdSpin::CanSpin() { return HasExtraSpin() || IsFreeSpinReady(); }

void LuckyWheelAdSpin::SetNextSpinTime() {
  spin_time::start_cooldown(services().store(), NextSpinKey, services().clock(),
                            spin_time::hours_to_ticks(cooldownHours));
}

std::string LuckyWheelAdSpin::GetTimerText() {
  return spin_time::format_remaining(spin_time::remaining_ticks(services().store(), NextSpinKey, services().clock()));
}

void LuckyWheelAdSpin::UpdateUI() {
  const bool ready = IsFreeSpinReady() || HasExtraSpin();
  const LuckyWheel* wheel = luckyWheel.get();
  // With no wheel assigned this is false, so the spin button can still be enabled; Spin then logs
  // the error.
  const bool spinning = wheel && wheel->IsSpinning();
  const bool can_spin = ready && !spinning;
  if (Button* b = spinButton.get()) b->interactable = can_spin;
  spinReadyText.set_active(can_spin);
  if (spinTimerText) {
    // Follows ready and not can_spin. If another spin is available while the wheel turns, both the
    // ready indicator and the timer are hidden.
    spinTimerText.object().set_active(!ready);
    if (!ready) spinTimerText->text = GetTimerText();
  }
  const MyRewardedScen1* channel = rewardedAd.get();
  const bool ad_ready = channel && channel->IsAdReady();
  const bool ad_showing = channel && channel->IsShowingAd();
  // Offered only when no spin is left, an advertisement is loaded and none is on screen.
  // ShowRewardedAd tests the same conditions again, since it can be called without the button.
  if (Button* b = watchAdButton.get()) b->interactable = !ready && ad_ready && !ad_showing;
}

void LuckyWheelAdSpin::Spin() {
  LuckyWheel* wheel = luckyWheel.get();
  if (!wheel) {
    services().log().error("LuckyWheelAdSpin: LuckyWheel is not assigned!");
    return;
  }
  // Must come before the charge below, or a click during a turn would use up a spin that
  // LuckyWheel::Spin then refuses.
  if (wheel->IsSpinning()) return;
  // Read once, so the check and the charge agree. If both spins are available, the first call
  // clears the extra one and starts no cool-down; the next call uses the free one and starts it.
  const bool extra = HasExtraSpin();
  if (!extra && !IsFreeSpinReady()) return;
  if (extra) {
    SettingsStore& store = services().store();
    store.set_int(ExtraSpinKey, 0);
    // The charge is made durable before the wheel moves, so quitting during the turn does not
    // bring the spin back.
    store.flush();
    services().log().info("Lucky Wheel: Extra Spin Used");
  } else {
    SetNextSpinTime();
    services().log().info("Lucky Wheel: Free Spin Used");
  }
  // Comes before the wheel starts, so it may leave the button enabled if another spin remains.
  // LuckyWheel::Spin then disables its own button, and later frames keep this one off through
  // IsSpinning.
  UpdateUI();
  wheel->Spin();
}

void LuckyWheelAdSpin::ShowRewardedAd() {
  MyRewardedScen1* channel = rewardedAd.get();
  Log& log = services().log();
  if (!channel) {
    log.error("LuckyWheelAdSpin: MyRewardedScen1 is not assigned!");
    return;
  }
  // An advertisement is refused while any spin is available, so watching one cannot be wasted on
  // an allowance that is already there.
  if (IsFreeSpinReady()) {
    log.info("Lucky Wheel: Free Spin is ready. Watch Ad disabled.");
    return;
  }
  if (HasExtraSpin()) {
    log.info("Lucky Wheel: Extra Spin already exists.");
    return;
  }
  if (channel->IsShowingAd()) return;
  log.info("LuckyWheelAdSpin: WATCH AD CLICK");
  if (!channel->IsAdReady()) {
    log.info("LuckyWheelAdSpin: Ad is not ready.");
    return;
  }
  // Grants nothing by itself; the extra spin is stored only when OnAdResult receives true.
  channel->ShowRewardedAd();
  UpdateUI();
}

void LuckyWheelAdSpin::OnAdResult(bool rewarded) {
  services().log().info(std::string("LuckyWheelAdSpin: Ad Result = ") + (rewarded ? "True" : "False"));
  if (rewarded) {
    SettingsStore& store = services().store();
    // Set to 1 and not added to, so repeated rewards never pile up beyond one extra spin. A false
    // result leaves the stored value alone.
    store.set_int(ExtraSpinKey, 1);
    store.flush();
    services().log().info("LuckyWheelAdSpin: EXTRA SPIN GIVEN");
  }
  UpdateUI();
}

}  // namespace zd
