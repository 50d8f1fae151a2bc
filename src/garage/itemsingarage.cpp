/*
 * Pays two coin rewards through one coroutine, reward, which each request starts with its own
 * store key, amount and pair of objects. The request method starts the sequence and raises the
 * overlay; reward waits, reads the mark, pays if it is not 1, and swaps the pair. on_start applies
 * the same swap for marks stored earlier.
 */
#include "garage/itemsingarage.hpp"

#include "platform/browser.hpp"
#include "state/coins.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

constexpr std::string_view rating_key = "starbazar";
constexpr std::string_view follow_key = "instagram";

}  // namespace

void itemsingarage::describe(TypeBuilder<itemsingarage>& t) {
  t.summary("The garage's two one-time coin rewards, for rating the game and for following the developer's page. Each pays four seconds of game time after it is asked for, once per installation; the stored mark, not the button, decides. Leaving the garage during the wait ends the sequence unpaid.");
  t.field("sucsesfuly", &itemsingarage::sucsesfuly).doc("success notice, shown when a reward is paid");
  t.field("starbazarone", &itemsingarage::starbazarone).doc("rating offer button, shown while the rating reward is unpaid");
  t.field("starbazaroff", &itemsingarage::starbazaroff).doc("rating button in its paid state");
  t.field("loading", &itemsingarage::loading).doc("loading overlay shown during the four-second wait");
  t.field("instagrmone", &itemsingarage::instagrmone).doc("follow offer button, shown while the follow reward is unpaid");
  t.field("instagrmoff", &itemsingarage::instagrmoff).doc("follow button in its paid state");
  t.op("starbazartrue", &itemsingarage::starbazartrue);
  t.op("instagramtrue", &itemsingarage::instagramtrue);
}

void itemsingarage::on_start() {
  SettingsStore& store = services().store();
  if (store.get_int(rating_key, 0) == 1) {
    starbazarone.set_active(false);
    starbazaroff.set_active(true);
  }
  if (store.get_int(follow_key, 0) == 1) {
    instagrmone.set_active(false);
    instagrmoff.set_active(true);
  }
}

void itemsingarage::starbazartrue() {
  start_sequence(starbazar());
  // The sequence waits before it touches the overlay, so raising it after the start still comes
  // before the lowering.
  loading.set_active(true);
}

void itemsingarage::instagramtrue() {
  services().browser().open(services().deployment().get_string("developer_page_url"));
  start_sequence(instastart());
  loading.set_active(true);
}

Sequence itemsingarage::starbazar() { return reward(rating_key, rating_coins, starbazarone, starbazaroff); }

Sequence itemsingarage::instastart() { return reward(follow_key, follow_coins, instagrmone, instagrmoff); }

// The key is a view held across the wait, so it must point to text that outlives the sequence, as
// the two constants do.
Sequence itemsingarage::reward(std::string_view key, int32_t coins, SceneObject offer, SceneObject paid) {
  co_await wait_seconds(4);
  SettingsStore& store = services().store();
  // The mark is read after the wait: of two requests in one wait only the
  // first pays.
  const bool already_paid = store.get_int(key, 0) == 1;
  // Reading the mark, paying and writing the mark happen without a co_await in between; one added
  // here could let a second sequence pay as well.
  if (!already_paid) {
    add_coins(store, coins);
    store.set_int(key, 1);
  }
  // Runs for a repeated request too: requests at 0 and 1 seconds finish at 4 and 5, and the second
  // pays nothing but still lowers the overlay.
  offer.set_active(false);
  paid.set_active(true);
  loading.set_active(false);
  if (!already_paid) sucsesfuly.set_active(true);
}

}  // namespace zd
