#pragma once
// The lucky wheel's result panel: a coin amount or a discount code, closed
// with its OK button. Hidden from creation until a result is shown.
#include <cstdint>
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class RewardPanel : public Component {
 public:
  SceneObject panel;
  SceneObject coinTitleText;
  PartRef<TextLabel> coinText;
  SceneObject discountTitleText;
  PartRef<TextLabel> discountText;
  PartRef<Button> okButton;

  static void describe(TypeBuilder<RewardPanel>& t);

  void on_create() override;
  void on_start() override;

  void ShowCoins(int32_t amount);
  void ShowDiscount(std::string code);
  void ClosePanel();

 private:
  bool panel_missing();
};

}  // namespace zd
