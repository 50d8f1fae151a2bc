#pragma once
// A notice shown on every start until the player has closed it once. Every
// notice of this kind shares the one stored mark.
#include <string_view>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class ShowPanelOnce : public Component {
 public:
  SceneObject panel;

  static constexpr std::string_view PanelShownKey = "PanelShown";

  static void describe(TypeBuilder<ShowPanelOnce>& t);

  void on_start() override;

  void ClosePanel();
};

}  // namespace zd
