#include "play/drvfalse.hpp"

namespace zd {

void drvfalse::describe(TypeBuilder<drvfalse>& t) { t.field("drvcamera", &drvfalse::drvcamera); }

void drvfalse::on_frame() {
  if (!drvcamera) drvcamera = services().scenes().find_with_tag("DrvCamera");
  drvcamera.remove();
}

}  // namespace zd
