/*
 * Registers the advertisement components, each under its class name as text. A new component of
 * this folder needs a line here to be found by name.
 */
#include "ads/register.hpp"

#include "ads/MyRewardedScen.hpp"
#include "ads/MyRewardedScen1.hpp"
#include "ads/MyRewardeddead.hpp"
#include "ads/MyRewardedingame.hpp"
#include "ads/adbanerbig.hpp"
#include "platform/registry.hpp"

namespace zd {

void register_ads(TypeRegistry& types) {
  types.add<MyRewardedScen>("MyRewardedScen");
  types.add<MyRewardedingame>("MyRewardedingame");
  types.add<MyRewardeddead>("MyRewardeddead");
  types.add<adbanerbig>("adbanerbig");
  types.add<MyRewardedScen1>("MyRewardedScen1");
}

}  // namespace zd
