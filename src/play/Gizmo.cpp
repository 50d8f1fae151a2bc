/*
 * Registers the marker's colour and size under the names scene data uses for them.
 */
#include "play/Gizmo.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void Gizmo::describe(TypeBuilder<Gizmo>& t) {
  t.summary("A marker drawn only in the scene editing view; the running game ignores it.");
  t.field("GizmoColor", &Gizmo::GizmoColor);
  t.field("size", &Gizmo::size);
}

}  // namespace zd
