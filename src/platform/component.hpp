#pragma once
// The base of every game-logic component. The engine calls the hooks; a
// component overrides the ones it needs and reaches its services through its
// object. Timed calls and sequences belong to the component: they stop with
// it, and handlers it attached with `alive()` are skipped once it is gone.
#include <memory>
#include <string>
#include <string_view>

#include "platform/event.hpp"
#include "platform/object.hpp"
#include "platform/sequence.hpp"
#include "platform/services.hpp"

namespace zd {

struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  bool enabled = true;

 private:
  // Beside `enabled` and the type's table pointer: the frame loop reads all
  // of them for every component, and one cache line then serves them all.
  // `active_` copies the object's active-in-hierarchy flag; the world keeps
  // it current, as the object's record is cold by the time the loop runs.
  bool active_ = false;
  bool started_ = false;

 public:
  SceneObject object() const { return object_; }
  Services& services() const { return *services_; }
  const TypeInfo& type() const { return *type_; }
  bool is_active_and_enabled() const { return enabled && active_; }

  virtual void on_create() {}
  virtual void on_start() {}
  virtual void on_frame() {}
  virtual void on_physics_step() {}
  virtual void on_trigger_enter(SceneObject /*other*/) {}
  virtual void on_trigger_stay(SceneObject /*other*/) {}
  virtual void on_trigger_exit(SceneObject /*other*/) {}
  virtual void on_collision_begin(SceneObject /*other*/) {}
  virtual void on_destroy() {}

  // Calls the operation of this component's type named `op` after `first`
  // seconds of game time and then every `period` seconds. An unknown name is
  // logged as a warning and schedules nothing.
  void invoke_repeating(std::string_view op, double first, double period);
  // Calls the operation named `op` once after `delay` seconds of game time.
  void invoke(std::string_view op, double delay);
  // Drops every pending timed call of this component.
  void cancel_invokes();
  // Runs a sequence owned by this component; it ends when the component's
  // object is deactivated or removed.
  void start_sequence(Sequence sequence);
  void stop_sequences();

  // Its start has run (the frame after it was made, once its object is active).
  bool started() const { return started_; }

  // Guard for handlers attached to events that may outlive this component.
  std::weak_ptr<void> alive() const { return alive_; }
  HandlerKey handler(std::string_view name) const { return {this, std::string(name)}; }

 private:
  friend class World;
  template <class T>
  friend struct FrameRuns;
  SceneObject object_;
  Services* services_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool created_ = false;
  bool start_queued_ = false;
};

}  // namespace zd
