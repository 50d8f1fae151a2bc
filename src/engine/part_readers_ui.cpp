/*
 * Turns the JSON of user interface parts into part values, with a default for members left out,
 * and writes two of the parts back as JSON for comparison. No reader here looks anything up
 * outside its own JSON, so the context argument goes unused.
 */
#include "engine/part_readers.hpp"

namespace zd::part_readers {

namespace {
Json floats(std::initializer_list<float> v) {
  // Starts as an array so that an empty list gives [] and not null.
  Json j = Json::array();
  for (float f : v) j.push_back(f);
  return j;
}
}  // namespace

Rect rect(const Json& j, PartContext&) {
  PartReader p(j, Rect::part_name, {"size", "pivot", "world"});
  return Rect{p.get<Vec2>("size", Vec2{100, 100}), p.get<Vec2>("pivot", Vec2{0.5f, 0.5f}), p.get<bool>("world", false)};
}

Json rect_state(const Rect& r) {
  return Json{{"size", floats({r.size.x, r.size.y})}, {"pivot", floats({r.pivot.x, r.pivot.y})}};
}

Button button(const Json& j, PartContext&) {
  PartReader p(j, Button::part_name, {"interactable", "color", "onClick"});
  Button b;
  b.interactable = p.get<bool>("interactable", true);
  b.color = p.get<Color>("color", Color{1, 1, 1, 1});
  // The bindings themselves name objects and components, so the builder
  // reads them once the whole scene is there.
  if (const Json* on_click = p.raw("onClick"); on_click && !on_click->is_array())
    throw DataError("button.onClick must be a list of bindings");
  return b;
}

TextLabel text(const Json& j, PartContext&) {
  // This part is the bare text itself, not an object with members, so its type is checked here
  // without a PartReader.
  if (!j.is_string()) throw DataError("text must be a text, got " + describe_json(j));
  return TextLabel{j.get<std::string>()};
}

InputField input(const Json& j, PartContext&) {
  PartReader p(j, InputField::part_name, {"text"});
  return InputField{p.get<std::string>("text", "")};
}

Slider slider(const Json& j, PartContext&) {
  PartReader p(j, Slider::part_name, {"min", "max", "value", "fill"});
  // The range and the value go in together; with none given the slider is asked for 0 in 0..1.
  Slider s(p.get<float>("min", 0), p.get<float>("max", 1), p.get<float>("value", 0));
  s.fill = p.get<Color>("fill", Color{1, 1, 1, 1});
  return s;
}

Json slider_state(const Slider& s) {
  return Json{{"value", s.value()}, {"min", s.min()}, {"max", s.max()}, {"fill", floats({s.fill.r, s.fill.g, s.fill.b, s.fill.a})}};
}

Sprite sprite(const Json& j, PartContext&) {
  PartReader p(j, Sprite::part_name, {"color"});
  return Sprite{p.get<Color>("color", Color{1, 1, 1, 1})};
}

}  // namespace zd::part_readers
