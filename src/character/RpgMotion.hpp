#pragma once
// What the keyboard-and-mouse and the touch character controllers share:
// the physics step that turns input into velocity, the clip choice, the hit
// handling of the capsule mover and the fall report. The two differ only in
// where their input comes from.
#include <string>
#include <vector>

#include "character/SimpleRpgAnimator.hpp"
#include "platform/physics.hpp"
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class RpgMotion : public Component {
 public:
  bool clickToMove = false;
  std::vector<std::string> clickableTags;
  float walkSpeed = 3;
  float runSpeed = 6;
  float backpedalSpeed = 3;
  float turnSpeed = 6;
  float gravity = 20;
  float slopeLimit = 55;
  float fallThreshold = 10;
  float antiBunny = 0.75f;

  void on_physics_step() override;

  void FallingDamage(float fall_distance);

  bool get_Grounded() const { return _grounded; }
  void set_Grounded(bool v) { _grounded = v; }
  Vec3 get_Velocity() const { return _velocity; }
  void set_Velocity(Vec3 v) { _velocity = v; }
  float get_InputX() const { return _input_x; }
  float get_InputY() const { return _input_y; }
  float get_InputS() const { return _input_s; }
  float get_Rotation() const { return _rotation; }
  float get_FallPosition() const { return _fall_start; }
  void set_FallPosition(float v) { _fall_start = v; }
  bool get_Controllable() const { return _controllable; }
  void set_Controllable(bool v) { _controllable = v; }

 protected:
  // The variant's own reading of the movement axes, step 3 of the physics step.
  virtual void read_axes() {}
  // Start steps shared by both variants: find the parts, hand over the slope limit.
  void attach();
  // Sets a click-to-move destination from the first tagged hit of the ray
  // through a screen point.
  void pick_destination(Vec2 screen_point);
  void hand_over_speed();

  // The fields after the jump strength, in declaration order, and the
  // properties; the variants describe what comes before.
  template <class T>
  static void describe_state(TypeBuilder<T>& t) {
    t.field("gravity", &T::gravity);
    t.field("slopeLimit", &T::slopeLimit);
    t.field("fallThreshold", &T::fallThreshold);
    t.field("antiBunny", &T::antiBunny);
    t.field("_controllable", &T::_controllable);
    t.field("_running", &T::_running);
    t.field("_grounded", &T::_grounded);
    t.field("_speed", &T::_speed);
    t.field("_autorun", &T::_autorun);
    t.field("_velocity", &T::_velocity);
    t.field("_fall_start", &T::_fall_start);
    t.field("_input_x", &T::_input_x);
    t.field("_input_y", &T::_input_y);
    t.field("_input_s", &T::_input_s);
    t.field("_rotation", &T::_rotation);
    t.field("_last_position", &T::_last_position);
    t.field("_animation_speed", &T::_animation_speed);
    t.field("_move_speed", &T::_move_speed);
    t.field("_wanted_position", &T::_wanted_position);
    t.field("_last_wanted_position", &T::_last_wanted_position);
    t.field("_last_distance", &T::_last_distance);
    t.field("_t", &T::_t);
    t.field("_controller", &T::_controller);
    t.field("_animator", &T::_animator);
    t.property("Grounded", &T::get_Grounded, &T::set_Grounded);
    t.property("Velocity", &T::get_Velocity, &T::set_Velocity);
    T::describe_inputs(t);
    t.property("InputS", &T::get_InputS);
    t.property("Rotation", &T::get_Rotation);
    t.property("FallPosition", &T::get_FallPosition, &T::set_FallPosition);
    t.property("Controllable", &T::get_Controllable, &T::set_Controllable);
    t.op("FallingDamage", static_cast<void (T::*)(float)>(&T::FallingDamage));
  }

  bool _controllable = true;
  bool _running = true;
  bool _grounded = false;
  float _speed = 0;
  bool _autorun = false;
  Vec3 _velocity;
  float _fall_start = 0;
  float _input_x = 0;
  float _input_y = 0;
  float _input_s = 0;
  float _rotation = 0;
  Vec3 _last_position;
  float _animation_speed = 1;
  float _move_speed = 0;
  Vec3 _wanted_position;
  Vec3 _last_wanted_position;
  float _last_distance = 0;
  SceneObject _t;
  // The object whose capsule mover moves the character (its own).
  SceneObject _controller;
  CompRef<SimpleRpgAnimator> _animator;

 private:
  void walk_to_destination();
  void choose_clip();
  void on_hit(const PhysicsHit& hit);
  void set_action(const char* clip);
};

}  // namespace zd
