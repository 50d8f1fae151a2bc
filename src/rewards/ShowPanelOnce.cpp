/*
 * Reads a stored mark at start to decide whether the panel is visible, and sets that mark when the
 * panel is closed.
 */
#include "rewards/ShowPanelOnce.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void ShowPanelOnce::describe(TypeBuilder<ShowPanelOnce>& t) {
  t.summary("A notice shown on every start until the player has closed it once. Every notice of this kind shares the one stored mark.");
  t.field("panel", &ShowPanelOnce::panel).doc("SceneObject, the notice; required");
  t.op("ClosePanel", &ShowPanelOnce::ClosePanel);
}

void ShowPanelOnce::on_start() {
  if (!panel) {
    services().log().error("ShowPanelOnce: Panel is not assigned!");
    return;
  }
  // A missing key reads as 0 and shows the notice; any other value hides it.
  panel.set_active(services().store().get_int(PanelShownKey, 0) == 0);
}

void ShowPanelOnce::ClosePanel() {
  panel.set_active(false);
  services().store().set_int(PanelShownKey, 1);
  services().store().flush();
}

}  // namespace zd
