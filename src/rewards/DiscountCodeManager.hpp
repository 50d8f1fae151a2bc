#pragma once
// The discount-code panel: the player types a code and submits it; the code
// is accepted or refused and the success or the error panel shows. Listed
// codes may be used again a day after their last use; the new-user code only
// once per installation. Accepting a code pays nothing: only the stored
// last use or new-user mark and the success panel follow from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class DiscountCodeManager : public Component {
 public:
  PartRef<InputField> codeInput;
  PartRef<Button> submitButton;
  SceneObject discountCodePanel;
  SceneObject successPanel;
  SceneObject errorPanel;
  std::vector<std::string> validCodes{"VAN35", "GEMS45"};
  std::string newUserCode = "STARTER25";

  static constexpr int64_t CooldownSeconds = 86400;
  static constexpr std::string_view NewUserUsedKey = "Discount_NewUser_Used";
  // Followed by the code as normalised; the code comes from the player.
  static constexpr std::string_view LastUsedKeyPrefix = "DiscountCode_LastUsed_";

  static void describe(TypeBuilder<DiscountCodeManager>& t);

  void on_start() override;

  void CheckCode();
  void ShowSuccess();
  void ShowError();

 private:
  void check_new_user_code(const std::string& entered);
  void check_listed_code(const std::string& entered);
};

}  // namespace zd
