/*
 * Shows one of two kinds of result on a shared panel. ShowCoins and ShowDiscount each set the
 * visibility of both titles and both labels, so nothing from an earlier result stays on screen.
 * Both first ask panel_missing and give up if there is no panel.
 */
#include "rewards/RewardPanel.hpp"

#include "platform/handlers.hpp"
#include "platform/type_builder.hpp"

namespace zd {

namespace {

// Switches the label's whole object and leaves its text as it was.
void show_label(const PartRef<TextLabel>& label, bool shown) { label.object().set_active(shown); }

}  // namespace

void RewardPanel::describe(TypeBuilder<RewardPanel>& t) {
  t.summary("The lucky wheel's result panel: a coin amount or a discount code, closed with its OK button. Hidden from creation until a result is shown.");
  t.field("panel", &RewardPanel::panel).doc("the panel's root object");
  t.field("coinTitleText", &RewardPanel::coinTitleText).doc("title shown for a coin result");
  t.field("coinText", &RewardPanel::coinText).doc("shows the coin amount; its object is shown and hidden with it");
  t.field("discountTitleText", &RewardPanel::discountTitleText).doc("title shown for a discount result");
  t.field("discountText", &RewardPanel::discountText).doc("shows the discount code; its object is shown and hidden with it");
  t.field("okButton", &RewardPanel::okButton).doc("closes the panel");
  t.op("ShowCoins", &RewardPanel::ShowCoins);
  t.op("ShowDiscount", &RewardPanel::ShowDiscount);
  t.op("ClosePanel", &RewardPanel::ClosePanel);
}

// on_start does not touch visibility, so a result shown between creation and start stays open.
void RewardPanel::on_create() { panel.set_active(false); }

void RewardPanel::on_start() {
  // Handlers other code left on the button go; the scene's own stay.
  if (Button* ok = okButton.get()) ok->onClick.clear();
  // Must follow the clear above, which would otherwise remove this handler too.
  on_click(*this, okButton, "ClosePanel", [this] { ClosePanel(); });
}

// Logs the error as well as reporting it, so callers simply return on true.
bool RewardPanel::panel_missing() {
  if (panel) return false;
  services().log().error("RewardPanel: Panel وصل نشده!");
  return true;
}

void RewardPanel::ShowCoins(int32_t amount) {
  if (panel_missing()) return;
  panel.set_active(true);
  coinTitleText.set_active(true);
  show_label(coinText, true);
  // The number is formatted by the culture service, so its look follows the player's culture.
  if (TextLabel* label = coinText.get()) label->text = services().culture().format_n0(amount);
  discountTitleText.set_active(false);
  show_label(discountText, false);
}

void RewardPanel::ShowDiscount(std::string code) {
  if (panel_missing()) return;
  panel.set_active(true);
  coinTitleText.set_active(false);
  show_label(coinText, false);
  discountTitleText.set_active(true);
  show_label(discountText, true);
  // The code was taken by value, so it can be moved into the label without another copy.
  if (TextLabel* label = discountText.get()) label->text = std::move(code);
}

// Hides the root only; the old texts stay until the next result replaces them.
void RewardPanel::ClosePanel() { panel.set_active(false); }

}  // namespace zd
