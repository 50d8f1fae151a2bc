#pragma once
// Readers of the engine's own object parts, registered in builtin_parts.cpp.
#include "platform/part_table.hpp"

namespace zd::part_readers {

Rect rect(const Json& j, PartContext& ctx);
Button button(const Json& j, PartContext& ctx);
TextLabel text(const Json& j, PartContext& ctx);
InputField input(const Json& j, PartContext& ctx);
Slider slider(const Json& j, PartContext& ctx);
Sprite sprite(const Json& j, PartContext& ctx);

Renderer renderer(const Json& j, PartContext& ctx);
Collider collider(const Json& j, PartContext& ctx);
Body body(const Json& j, PartContext& ctx);
AudioSource audio(const Json& j, PartContext& ctx);
VideoPart video(const Json& j, PartContext& ctx);
AnimationPart animation(const Json& j, PartContext& ctx);
MoverPart mover(const Json& j, PartContext& ctx);
LightPart light(const Json& j, PartContext& ctx);
CameraPart camera(const Json& j, PartContext& ctx);

// What the runner's checks of the same name compare.
Json rect_state(const Rect& r);
Json slider_state(const Slider& s);

}  // namespace zd::part_readers
