#pragma once
// A loading indicator: slides its object from `target2` to `target1` at a
// constant speed, jumps back and slides again, and sizes the rectangles of
// "textObj" and `target2` to the header text, 11 units per text unit.
#include <string>
#include <string_view>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class moveAnimation : public Component {
 public:
  PartRef<TextLabel> headerText;
  SceneObject target1;
  SceneObject target2;

  static void describe(TypeBuilder<moveAnimation>& t);

  void on_start() override;
  void on_frame() override;

  // Length in 16-bit units of UTF-16 text: one per character of the basic
  // multilingual plane, two for any other.
  static int utf16_length(std::string_view utf8);

 private:
  void slide();

  float width = 110;
  float height = 43;
  std::string myText;
  SceneObject textObject;
  PartRef<Rect> rTransform;
  PartRef<Rect> rTransform2;
  float speed = 200;
};

}  // namespace zd
