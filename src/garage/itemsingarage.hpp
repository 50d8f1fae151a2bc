#pragma once
// The garage's two one-time coin rewards, for rating the game and for
// following the developer's page. Each pays four seconds of game time after
// it is asked for, once per installation; the stored mark, not the button,
// decides. Leaving the garage during the wait ends the sequence unpaid.
#include <cstdint>
#include <string_view>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class itemsingarage : public Component {
 public:
  SceneObject sucsesfuly;
  SceneObject starbazarone;
  SceneObject starbazaroff;
  SceneObject loading;
  SceneObject instagrmone;
  SceneObject instagrmoff;

  static constexpr int32_t rating_coins = 500;
  static constexpr int32_t follow_coins = 5000;

  static void describe(TypeBuilder<itemsingarage>& t);

  void on_start() override;

  void starbazartrue();
  void instagramtrue();

 private:
  Sequence starbazar();
  Sequence instastart();
  Sequence reward(std::string_view key, int32_t coins, SceneObject offer, SceneObject paid);
};

}  // namespace zd
