#pragma once
// A marker drawn only in the scene editing view; the running game ignores it.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class Gizmo : public Component {
 public:
  Color GizmoColor;
  float size = 0.3f;

  static void describe(TypeBuilder<Gizmo>& t);
};

}  // namespace zd
