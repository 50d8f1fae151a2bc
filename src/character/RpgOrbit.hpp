#pragma once
// What the mouse-and-keyboard and the touch orbit cameras share: the
// configuration, the swing back and the drag, the distance smoothing, the
// two ways of handling obstructions and the placement behind the target.
// The variants differ in how zoom and drag input reach these routines.
#include <vector>

#include "character/CameraCollisionStyle.hpp"
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class RpgOrbit : public Component {
 public:
  SceneObject target;
  LayerMask collisionLayers{0};
  CameraCollisionStyle collisionStyle = CameraCollisionStyle::RPG;
  float collisionAlpha = 0.15f;
  float collisionFadeSpeed = 10;
  bool allowRotation = true;
  bool invertX = false;
  bool invertY = false;
  bool stayBehindTarget = false;
  Vec2 targetOffset;
  bool rotateObjects = true;
  std::vector<SceneObject> objectsToRotate;
  bool fadeObjects = true;
  float fadeDistance = 1.5f;
  std::vector<PartRef<Renderer>> objectsToFade;
  Vec2 originRotation;
  bool returnToOrigin = true;
  float returnSmoothing = 3;
  float distance = 5;
  float minDistance = 0;
  float maxDistance = 10;
  Vec2 sensitivity{3, 3};
  float zoomSpeed = 1;
  float zoomSmoothing = 16;
  float minAngle = -90;
  float maxAngle = 90;

  // Keeps the current yaw within half a turn of the resting yaw, so the
  // swing back takes the shorter way.
  void ClampRotation();

  bool get_Controllable() const { return _controllable; }
  void set_Controllable(bool v) { _controllable = v; }
  // The orientation as Euler degrees (pitch, yaw, roll), as scene data writes rotations.
  Vec3 get_rotation_euler() const { return _rotation.to_euler(); }

 protected:
  void start_orbit(const char* class_name);
  void fade_own_model();
  void fade_back();
  void limit_wanted_distance();
  void rest();
  // One drag step by (dx, dy); `sets_rest` also turns objectsToRotate and
  // makes the new direction the resting one.
  void drag(float dx, float dy, bool sets_rest);
  // Physics-step steps 4 to 6: distance smoothing, obstruction, placement.
  void follow();

  template <class T>
  static void describe_head(TypeBuilder<T>& t) {
    t.template field<SceneObject>("target", &T::target);
    t.template field<LayerMask>("collisionLayers", &T::collisionLayers);
    t.template field<CameraCollisionStyle>("collisionStyle", &T::collisionStyle);
    t.template field<float>("collisionAlpha", &T::collisionAlpha);
    t.template field<float>("collisionFadeSpeed", &T::collisionFadeSpeed);
    t.template field<bool>("allowRotation", &T::allowRotation);
    if constexpr (requires { T::describe_cursor_lock(t); }) T::describe_cursor_lock(t);
    t.template field<bool>("invertX", &T::invertX);
    t.template field<bool>("invertY", &T::invertY);
    t.template field<bool>("stayBehindTarget", &T::stayBehindTarget);
    t.template field<Vec2>("targetOffset", &T::targetOffset);
    t.template field<bool>("rotateObjects", &T::rotateObjects);
    t.template field<std::vector<SceneObject>>("objectsToRotate", &T::objectsToRotate);
    t.template field<bool>("fadeObjects", &T::fadeObjects);
    t.template field<float>("fadeDistance", &T::fadeDistance);
    t.template field<std::vector<PartRef<Renderer>>>("objectsToFade", &T::objectsToFade);
    t.template field<Vec2>("originRotation", &T::originRotation);
    t.template field<bool>("returnToOrigin", &T::returnToOrigin);
    t.template field<float>("returnSmoothing", &T::returnSmoothing);
    t.template field<float>("distance", &T::distance);
    t.template field<float>("minDistance", &T::minDistance);
    t.template field<float>("maxDistance", &T::maxDistance);
    t.template field<Vec2>("sensitivity", &T::sensitivity);
    t.template field<float>("zoomSpeed", &T::zoomSpeed);
    t.template field<float>("zoomSmoothing", &T::zoomSmoothing);
  }

  template <class T>
  static void describe_angles_and_mats(TypeBuilder<T>& t) {
    t.template field<float>("minAngle", &T::minAngle);
    t.template field<float>("maxAngle", &T::maxAngle);
    t.template field<std::vector<MaterialRef>>("_faded_mats", &T::_faded_mats);
    t.template field<std::vector<MaterialRef>>("_current_faded_mats", &T::_current_faded_mats);
  }

  template <class T>
  static void describe_tail(TypeBuilder<T>& t) {
    t.template field<float>("_wanted_distance", &T::_wanted_distance);
    t.template property<Vec3>("_rotation", &T::get_rotation_euler);
    t.template field<Vec2>("_input_rotation", &T::_input_rotation);
    t.template field<bool>("_controllable", &T::_controllable);
    t.template field<SceneObject>("_t", &T::_t);
    t.template property<bool>("Controllable", &T::get_Controllable, &T::set_Controllable);
    t.op("ClampRotation", static_cast<void (T::*)()>(&T::ClampRotation));
  }

  std::vector<MaterialRef> _faded_mats;
  std::vector<MaterialRef> _current_faded_mats;
  float _wanted_distance = 0;
  Quat _rotation;
  Vec2 _input_rotation;
  bool _controllable = true;
  SceneObject _t;

 private:
  void pull_in();
  void see_through();
};

}  // namespace zd
