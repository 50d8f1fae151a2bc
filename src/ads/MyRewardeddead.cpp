/*
 * Carries out a revive once the SDK reports a closed viewing. The base class prepares the
 * advertisement and delivers the close; this class finds the car and camera at the start and, on a
 * reward, swaps the crash scene for the revive objects. Hiding happens at once, removal one second
 * later.
 */
#include "ads/MyRewardeddead.hpp"

#include "platform/type_builder.hpp"

namespace zd {

namespace {
// Long enough for the revive notice to be seen before its buttons go.
constexpr double removal_delay = 1.0;
}  // namespace

void MyRewardeddead::describe(TypeBuilder<MyRewardeddead>& t) {
  t.summary("The revive offer of the crash screen: a rewarded advertisement watched to its end takes the wrecked car and its camera rig away, sets time back to normal and brings up the objects that put the player back on the road. Its buttons go with the car, so it serves once per level run.");
  describe_offer(t);
  describe_notices(t);
  t.field("drvcar", &MyRewardeddead::drvcar).doc("the player's car");
  t.field("gizmozgarage", &MyRewardeddead::gizmozgarage).doc("the objects that bring the player back on the road, shown after a revive");
  t.field("drvcamera", &MyRewardeddead::drvcamera).doc("the car's camera rig of the vehicle controller package");
  t.field("deadnot", &MyRewardeddead::deadnot).doc("the crash notice, hidden after a revive");
  t.op("Show", &MyRewardeddead::Show);
}

void MyRewardeddead::on_start() {
  // References set in the scene win; the tag search fills only the empty ones.
  if (!drvcar) drvcar = services().scenes().find_with_tag("Player");
  if (!drvcamera) drvcamera = services().scenes().find_with_tag("DrvCamera");
  RewardedOffer::on_start();
}

void MyRewardeddead::OnRewardedClosed(const AdReward& reward) {
  // Without a reward the car, time scale and buttons stay as they are.
  if (!reward.rewarded) {
    eroor.set_active(true);
    return;
  }
  drvcamera.remove_after(removal_delay);
  drvcar.remove_after(removal_delay);
  services().time().set_time_scale(1);
  gizmozgarage.set_active(true);
  off.set_active(true);
  on.set_active(false);
  eroor.set_active(false);
  sucses.set_active(true);
  // Removal waits for removal_delay, so the rig is hidden now to leave the view immediately.
  drvcamera.set_active(false);
  gizmozgarage.set_active(true);
  on.remove_after(removal_delay);
  off.remove_after(removal_delay);
  deadnot.set_active(false);
}

}  // namespace zd
