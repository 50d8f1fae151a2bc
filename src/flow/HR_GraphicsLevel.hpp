#pragma once
// One button of the graphics settings: a press switches the platform's
// quality preset; a periodic check paints the button of the preset in force.
#include <cstdint>
#include <utility>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

enum class graphicsLevel : int32_t { Low = 0, Medium = 1, High = 2, veryHigh = 3 };

template <>
struct EnumNames<graphicsLevel> {
  static constexpr std::pair<const char*, int> values[] = {
      {"Low", 0}, {"Medium", 1}, {"High", 2}, {"veryHigh", 3}};
};

class HR_GraphicsLevel : public Component {
 public:
  graphicsLevel _graphicsLevel = graphicsLevel::Low;
  PartRef<Button> button;
  Color defButtonColor;

  static constexpr Color highlight{0.667f, 1.0f, 0.0f, 1.0f};

  static void describe(TypeBuilder<HR_GraphicsLevel>& t);

  void on_create() override;
  void on_start() override;

  void OnClick();
  void Graphicchek();
};

}  // namespace zd
