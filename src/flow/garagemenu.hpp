#pragma once
// The garage's shop and back buttons. Unlike the other menus it leaves the
// time scale alone: every way into the garage has already set it to 1.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class garagemenu : public Component {
 public:
  PartRef<Button> shope;
  PartRef<Button> shope2;
  PartRef<Button> shope3;
  PartRef<Button> back;
  SceneObject loading;
  PartRef<AudioSource> click;

  static void describe(TypeBuilder<garagemenu>& t);

  void on_start() override;

 private:
  void open_shop();
};

}  // namespace zd
