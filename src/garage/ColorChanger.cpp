/*
 * Changes the colour of one shared material on request. SetColor checks the colour index, then
 * picks the car from the stored CarID, which CarSelectNew writes on each browse step, so the paint
 * follows the car on the stage.
 */
#include "garage/ColorChanger.hpp"

#include <string>

#include "garage/car_choice.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void ColorChanger::describe(TypeBuilder<ColorChanger>& t) {
  t.summary("Paints the selected car: a colour button's index picks one of the offered colours for the selected car's paint material. The material is shared, so every renderer painted with it changes; nothing is stored.");
  t.field("CarColor", &ColorChanger::CarColor).doc("the colours offered");
  t.field("CarMaterial", &ColorChanger::CarMaterial).doc("the paint material of each car, same index as the garage's cars");
  t.op("SetColor", &ColorChanger::SetColor);
}

void ColorChanger::SetColor(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= CarColor.size()) {
    services().log().warning("ColorChanger: colour " + std::to_string(id) + " is not in CarColor");
    return;
  }
  // Needed before the lookup, whose fallback index 0 does not exist in an empty list.
  if (CarMaterial.empty()) {
    services().log().warning("ColorChanger: no car materials to paint");
    return;
  }
  // The garage shows car 0 for a selection it has no car for, so that is
  // the car to paint then.
  const int32_t car = garage::stored_car_within(services(), "ColorChanger", "CarMaterial", CarMaterial.size());
  // An empty material entry is skipped without a warning.
  if (const MaterialRef& paint = CarMaterial[car]) paint->color = CarColor[id];
}

}  // namespace zd
