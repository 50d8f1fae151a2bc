#pragma once
// Plays the character model's clips by name: the movement controller says
// which clip should play and how fast, and the driver cross-fades only when
// that clip changes.
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class SimpleRpgAnimator : public Component {
 public:
  SceneObject model;

  static void describe(TypeBuilder<SimpleRpgAnimator>& t);

  void on_start() override;
  void on_frame() override;

  std::string get_Action() const { return _action; }
  void set_Action(std::string action) { _action = std::move(action); }
  // A negative speed plays the clip backwards.
  void SetSpeed(float n);

 private:
  bool _active = true;
  std::string _action;
  std::string _animation;
};

}  // namespace zd
