#pragma once
// A marker drawn only in the scene editing view; the running game ignores it.
#include "platform/registry.hpp"

namespace zd {

class Gizmo : public Component {
 public:
  Color GizmoColor;
  float size = 0.3f;

  static void describe(TypeBuilder<Gizmo>& t);
};

}  // namespace zd
