#pragma once
// The police zone: driving in records an offence under "mojremcar", which
// brings the police, the stars and the notice back in every later scene
// until the offence is cleared.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class mojrem : public Component {
 public:
  // Scene data names it "not", which C++ keeps as an operator word.
  SceneObject not_;
  SceneObject stars;
  SceneObject poliss;
  SceneObject notfalse;

  static void describe(TypeBuilder<mojrem>& t);

  void on_start() override;
  void on_trigger_enter(SceneObject other) override;

 private:
  void mojremazad();
  void show_offence();
};

}  // namespace zd
