#pragma once
// Attaches a component's click handler to a button, guarded by the
// component's liveness so a handler never outlives its component. A button
// reference the scene left unset gets no handler instead of a crash.
#include <functional>
#include <string_view>

#include "platform/component.hpp"
#include "platform/field_types.hpp"

namespace zd {

inline void on_click(const Component& owner, const PartRef<Button>& button, std::string_view name,
                     std::function<void()> fn) {
  if (Button* b = button.get()) b->onClick.add(owner.handler(name), std::move(fn), owner.alive());
}

// Plays the sound when the scene set one.
inline void play(const PartRef<AudioSource>& sound) {
  if (AudioSource* a = sound.get()) a->play();
}

}  // namespace zd
