/*
 * The search runs per frame while the handle is empty, so a rig that appears after the start of
 * the scene is still found.
 */
#include "play/drvfalse.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void drvfalse::describe(TypeBuilder<drvfalse>& t) {
  t.summary("Keeps the scene free of the driving camera rig: whatever object tagged \"DrvCamera\" turns up is removed in the frame it is found.");
  t.field("drvcamera", &drvfalse::drvcamera).doc("the rig last found and removed");
}

void drvfalse::on_frame() {
  if (!drvcamera) drvcamera = services().scenes().find_with_tag("DrvCamera");
  drvcamera.remove();
}

}  // namespace zd
