/*
 * Describes the coin offer's shared fields, then its notices, then the show operation; everything
 * else comes from the base class and the header.
 */
#include "ads/MyRewardedingame.hpp"

#include "platform/type_builder.hpp"

namespace zd {

void MyRewardedingame::describe(TypeBuilder<MyRewardedingame>& t) {
  t.summary("The coin offer with one set of offer buttons; otherwise as MyRewardedScen: every rewarded close it hears pays 2000 coins, whoever asked for the advertisement.");
  describe_offer(t);
  describe_notices(t);
  t.op("ShowRewardedAd", &MyRewardedingame::ShowRewardedAd);
}

}  // namespace zd
