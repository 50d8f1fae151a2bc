/*
 * Fills the given registry by calling the register function of ten component folders in turn. A
 * new folder needs both its include and its call here before this function registers its types.
 */
#include "app/components.hpp"

#include "ads/register.hpp"
#include "character/register.hpp"
#include "drive/register.hpp"
#include "flow/register.hpp"
#include "garage/register.hpp"
#include "levels/register.hpp"
#include "media/register.hpp"
#include "play/register.hpp"
#include "rewards/register.hpp"
#include "state/register.hpp"

namespace zd {

void register_all_components(TypeRegistry& types) {
  register_state(types);
  register_flow(types);
  register_levels(types);
  register_play(types);
  register_garage(types);
  register_ads(types);
  register_rewards(types);
  register_media(types);
  register_character(types);
  register_drive(types);
}

}  // namespace zd
