#pragma once
// Attaches a level menu's click handler, guarded by the menu's liveness so a
// button that outlives its menu never calls into freed state. A button the
// scene left unset simply gets no handler.
#include <functional>
#include <string_view>

#include "platform/component.hpp"
#include "platform/field_types.hpp"

namespace zd::levelmenu {

inline void on_click(const Component& owner, const PartRef<Button>& button, std::string_view name,
                     std::function<void()> fn) {
  if (Button* b = button.get()) b->onClick.add(owner.handler(name), std::move(fn), owner.alive());
}

}  // namespace zd::levelmenu
