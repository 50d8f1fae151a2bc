#include "play/Gizmo.hpp"

namespace zd {

void Gizmo::describe(TypeBuilder<Gizmo>& t) {
  t.field("GizmoColor", &Gizmo::GizmoColor);
  t.field("size", &Gizmo::size);
}

}  // namespace zd
