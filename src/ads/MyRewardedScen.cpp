/*
 * Extends the rewarded offer with a second placeholder and button that switch together with the
 * first pair, and registers them by name.
 */
#include "ads/MyRewardedScen.hpp"

#include "platform/type_builder.hpp"

namespace zd {

void MyRewardedScen::describe(TypeBuilder<MyRewardedScen>& t) {
  t.summary("The coin offer with two sets of offer buttons: a rewarded advertisement watched to its end adds 2000 coins. Its listener hears every placement's events, so the lucky wheel's channel takes it off the SDK while the wheel's own advertisement runs.");
  describe_offer(t);
  t.field("off2", &MyRewardedScen::off2).doc("second placeholder");
  t.field("on2", &MyRewardedScen::on2).doc("second offer button");
  describe_notices(t);
  t.op("ShowRewardedAd", &MyRewardedScen::ShowRewardedAd);
}

void MyRewardedScen::show_buttons(bool ready) {
  RewardedOffer::show_buttons(ready);
  // One of the two is active at a time: the placeholder until the offer is ready, then the button.
  off2.set_active(!ready);
  on2.set_active(ready);
}

}  // namespace zd
