/*
 * Keeps a free spin on a timer and one stored extra spin, and mirrors their state onto the
 * controls. UseSpin and GrantExtraSpin change the store and then call UpdateUI, which also runs
 * every frame to catch the end of the cool-down. The extra-spin key has the same text as the one
 * in LuckyWheelAdSpin, but the free-spin key differs, so the two classes time their free spins
 * separately.
 */
#include "rewards/LuckyWheelLimit.hpp"

#include <cmath>

#include "platform/datetime.hpp"
#include "rewards/spin_time.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void LuckyWheelLimit::describe(TypeBuilder<LuckyWheelLimit>& t) {
  t.summary("The reduced spin allowance: the same free spin and extra spin, with no reference to the wheel or to an advertisement. Scene data binds its operations to controls; it only keeps the controls in step every frame. The free spin is used before an extra one.");
  t.field("freeSpinCooldownHours", &LuckyWheelLimit::freeSpinCooldownHours).doc("cool-down after a free spin; fractions of an hour are honoured");
  t.field("spinButton", &LuckyWheelLimit::spinButton).doc("made interactable while a spin is available; the component binds no handler to it");
  t.field("spinReadyText", &LuckyWheelLimit::spinReadyText).doc("indicator shown while a spin is available");
  t.field("spinTimerText", &LuckyWheelLimit::spinTimerText).doc("count-down of the cool-down; its object is shown only while no spin is available");
  t.field("watchAdButton", &LuckyWheelLimit::watchAdButton).doc("made interactable while no spin is available; the component binds no handler to it");
  t.op("UseSpin", &LuckyWheelLimit::UseSpin);
  t.op("GrantExtraSpin", &LuckyWheelLimit::GrantExtraSpin);
  t.op("CanSpin", &LuckyWheelLimit::CanSpin);
  t.internal_op("UseFreeSpin", &LuckyWheelLimit::UseFreeSpin);
  t.internal_op("IsFreeSpinReady", &LuckyWheelLimit::IsFreeSpinReady);
  t.internal_op("HasExtraSpin", &LuckyWheelLimit::HasExtraSpin);
  t.internal_op("UpdateUI", &LuckyWheelLimit::UpdateUI);
}

void LuckyWheelLimit::on_start() { UpdateUI(); }

void LuckyWheelLimit::on_frame() { UpdateUI(); }

bool LuckyWheelLimit::IsFreeSpinReady() {
  return spin_time::free_spin_ready(services().store(), NextFreeSpinKey, services().clock());
}

// Accepts any positive value, where LuckyWheelAdSpin accepts only 1.
bool LuckyWheelLimit::HasExtraSpin() { return services().store().get_int(ExtraSpinKey, 0) > 0; }

bool LuckyWheelLimit::CanSpin() { return IsFreeSpinReady() || HasExtraSpin(); }

// A value of 0.5 hours is 1,800 seconds, or 18,000,000,000 ticks of 100 ns.
void LuckyWheelLimit::UseFreeSpin() {
  // Fractions of an hour count, to the tick.
  spin_time::start_cooldown(services().store(), NextFreeSpinKey, services().clock(),
                            spin_time::hours_to_ticks(freeSpinCooldownHours));
}

// With both spins available, the first call starts the cool-down and keeps the extra spin; the
// second call uses that one. With neither, nothing happens and the caller is not told, so ask
// CanSpin first.
void LuckyWheelLimit::UseSpin() {
  if (IsFreeSpinReady()) {
    UseFreeSpin();
    UpdateUI();
  } else if (HasExtraSpin()) {
    SettingsStore& store = services().store();
    store.set_int(ExtraSpinKey, 0);
    store.flush();
    UpdateUI();
  }
}

void LuckyWheelLimit::GrantExtraSpin() {
  SettingsStore& store = services().store();
  // Overwrites instead of adding, so two grants in a row still leave one extra spin.
  store.set_int(ExtraSpinKey, 1);
  store.flush();
  UpdateUI();
}

int64_t LuckyWheelLimit::GetRemainingTime() {
  return spin_time::remaining_ticks(services().store(), NextFreeSpinKey, services().clock());
}

std::string LuckyWheelLimit::FormatTime(int64_t time) { return spin_time::format_remaining(time); }

// Exactly one of the two sides is on: the spin button and ready indicator, or the timer and watch
// button. No wheel state is consulted, so a turn in progress does not disable the spin button
// here.
void LuckyWheelLimit::UpdateUI() {
  const bool ready = IsFreeSpinReady() || HasExtraSpin();
  if (Button* b = spinButton.get()) b->interactable = ready;
  spinReadyText.set_active(ready);
  if (spinTimerText) {
    spinTimerText.object().set_active(!ready);
    // The text is rebuilt only while the timer is visible.
    if (!ready) spinTimerText->text = FormatTime(GetRemainingTime());
  }
  if (Button* b = watchAdButton.get()) b->interactable = !ready;
}

}  // namespace zd
