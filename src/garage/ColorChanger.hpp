#pragma once
// Paints the selected car: a colour button's index picks one of the offered
// colours for the selected car's paint material. The material is shared, so
// every renderer painted with it changes; nothing is stored.
#include <cstdint>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class ColorChanger : public Component {
 public:
  std::vector<Color> CarColor;
  std::vector<MaterialRef> CarMaterial;

  static void describe(TypeBuilder<ColorChanger>& t);

  void SetColor(int32_t id);
};

}  // namespace zd
