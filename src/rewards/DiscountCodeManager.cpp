/*
 * Checks a typed code against the one-time code and the listed codes, and switches between three
 * panels to show the outcome. CheckCode normalises the input and hands it to one of two private
 * checks, and each of those ends in ShowSuccess or ShowError. What has been used is kept in the
 * settings store and not in members, so it outlasts this component. Both checks write and flush
 * that record before the success panel appears.
 */
#include "rewards/DiscountCodeManager.hpp"

#include <optional>

#include "platform/handlers.hpp"
#include "rewards/discount_code.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void DiscountCodeManager::describe(TypeBuilder<DiscountCodeManager>& t) {
  t.summary("The discount-code panel: the player types a code and submits it; the code is accepted or refused and the success or the error panel shows. Listed codes may be used again a day after their last use; the new-user code only once per installation. Accepting a code pays nothing: only the stored last use or new-user mark and the success panel follow from it.");
  t.field("codeInput", &DiscountCodeManager::codeInput).doc("where the player types the code; required");
  t.field("submitButton", &DiscountCodeManager::submitButton).doc("its click runs CheckCode");
  t.field("discountCodePanel", &DiscountCodeManager::discountCodePanel).doc("the code entry panel");
  t.field("successPanel", &DiscountCodeManager::successPanel).doc("shown when a code is accepted");
  t.field("errorPanel", &DiscountCodeManager::errorPanel).doc("shown when a code is refused");
  t.field("validCodes", &DiscountCodeManager::validCodes).doc("the codes accepted with a cool-down");
  t.field("newUserCode", &DiscountCodeManager::newUserCode).doc("the one-time new-user code");
  t.op("CheckCode", &DiscountCodeManager::CheckCode);
  t.internal_op("ShowSuccess", &DiscountCodeManager::ShowSuccess);
  t.internal_op("ShowError", &DiscountCodeManager::ShowError);
}

// Sets all three panels, so their visibility as saved in the scene does not matter.
void DiscountCodeManager::on_start() {
  successPanel.set_active(false);
  errorPanel.set_active(false);
  discountCodePanel.set_active(true);
  on_click(*this, submitButton, "CheckCode", [this] { CheckCode(); });
}

void DiscountCodeManager::CheckCode() {
  // Without an input field nothing can be checked, so this returns before any panel changes.
  InputField* input = codeInput.get();
  if (!input) {
    services().log().error("DiscountCodeManager: Code Input is not assigned!");
    return;
  }
  // Trims and upper-cases the text, so " van35 " becomes "VAN35". Configured codes go through the
  // same function with the same culture, which makes the match ignore case and outer blanks.
  const std::string entered = discount::normalise(input->text, services().culture());
  successPanel.set_active(false);
  errorPanel.set_active(false);
  // Text of blanks alone is empty after trimming and is refused without touching the store.
  if (entered.empty()) {
    ShowError();
    return;
  }
  const std::string new_user = discount::normalise(newUserCode, services().culture());
  // Tested before the list, so a code that is also in validCodes follows the once-only rule and
  // gets no cool-down. An empty newUserCode turns this branch off.
  if (!new_user.empty() && new_user == entered)
    check_new_user_code(entered);
  else
    check_listed_code(entered);
}

void DiscountCodeManager::check_new_user_code(const std::string& entered) {
  SettingsStore& store = services().store();
  // A missing key reads as 0, meaning unused. The mark does not record which code was used, so
  // changing newUserCode does not make a new one available.
  if (store.get_int(NewUserUsedKey, 0) == 1) {
    services().log().info("New User Discount Code has already been used.");
    ShowError();
    return;
  }
  store.set_int(NewUserUsedKey, 1);
  store.flush();
  services().log().info("New User Discount Code accepted: " + entered);
  ShowSuccess();
}

void DiscountCodeManager::check_listed_code(const std::string& entered) {
  // The first matching entry decides and every path below returns, so a duplicate entry has no
  // effect.
  for (const std::string& code : validCodes) {
    if (code.empty() || discount::normalise(code, services().culture()) != entered) continue;
    SettingsStore& store = services().store();
    // The typed code becomes part of a key; the store takes any text as a
    // key and never builds statements from it.
    const std::string key = std::string(LastUsedKeyPrefix) + entered;
    const int64_t now = services().clock().utc_unix_seconds();
    // A missing or unreadable time counts as never used. With a last use at 1000, a try at 87399
    // is 86399 seconds later and refused; at 87400 the full 86400 have passed and it is accepted.
    if (const std::optional<int64_t> last = discount::parse_unix_seconds(store.get_string(key, ""));
        last && discount::within_cooldown(*last, now, CooldownSeconds)) {
      services().log().info("Discount code is still on cooldown: " + entered);
      ShowError();
      return;
    }
    // Stored as decimal text, the form parse_unix_seconds reads back. Refused tries return
    // earlier, so they do not lengthen the cool-down.
    store.set_string(key, std::to_string(now));
    store.flush();
    services().log().info("Discount Code Accepted: " + entered);
    ShowSuccess();
    return;
  }
  services().log().info("Invalid Discount Code: " + entered);
  ShowError();
}

void DiscountCodeManager::ShowSuccess() {
  discountCodePanel.set_active(false);
  errorPanel.set_active(false);
  successPanel.set_active(true);
  if (InputField* input = codeInput.get()) input->text.clear();
  services().log().info("Discount Code -> SUCCESS");
}

// Leaves the typed text in the field, while ShowSuccess clears it. Both hide the entry panel,
// which only on_start shows within this class.
void DiscountCodeManager::ShowError() {
  discountCodePanel.set_active(false);
  successPanel.set_active(false);
  errorPanel.set_active(true);
  services().log().info("Discount Code -> ERROR");
}

}  // namespace zd
