#include "flow/HR_GraphicsLevel.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void HR_GraphicsLevel::describe(TypeBuilder<HR_GraphicsLevel>& t) {
  t.summary("One button of the graphics settings: a press switches the platform's quality preset; a periodic check paints the button of the preset in force.");
  t.field("_graphicsLevel", &HR_GraphicsLevel::_graphicsLevel).doc("the level this button selects");
  t.field("button", &HR_GraphicsLevel::button).doc("the button on the same scene object as the component");
  t.field("defButtonColor", &HR_GraphicsLevel::defButtonColor).doc("the button image's colour as the scene defines it");
  t.op("OnClick", &HR_GraphicsLevel::OnClick);
  t.internal_op("Graphicchek", &HR_GraphicsLevel::Graphicchek);
}

void HR_GraphicsLevel::on_create() {
  // An object without a button leaves the reference unset rather than
  // pointing at an object that has none.
  if (const Button* b = object().part<Button>()) {
    button = PartRef<Button>(object());
    defButtonColor = b->color;
  }
}

void HR_GraphicsLevel::on_start() { invoke_repeating("Graphicchek", 1, 3); }

void HR_GraphicsLevel::OnClick() {
  // Scene data may hold any number here; only the four presets are applied.
  const auto level = static_cast<int32_t>(_graphicsLevel);
  if (level >= 0 && level <= 3) services().rendering().set_quality_level(level);
}

void HR_GraphicsLevel::Graphicchek() {
  Button* b = button.get();
  if (!b) return;
  const Rendering& rendering = services().rendering();
  b->color = defButtonColor;
  // Each test reads the level again, as the platform may change it between them.
  if (rendering.quality_level() == 0 && _graphicsLevel == graphicsLevel::Low) b->color = highlight;
  if (rendering.quality_level() == 1 && _graphicsLevel == graphicsLevel::Medium) b->color = highlight;
  if (rendering.quality_level() == 2 && _graphicsLevel == graphicsLevel::High) b->color = highlight;
}

}  // namespace zd
