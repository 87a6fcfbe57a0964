#pragma once
// A component: behaviour attached to one game object. The engine calls its hooks at fixed points
// of the frame (see Engine.h for the order).
//
// Update order. Update, LateUpdate and FixedUpdate run the components of a frame by their type's
// update order, lowest first; components of equal order run in the order they were created. A type
// that must run before or after others says so where it is declared, with a named slot of
// engine/core/UpdateOrder.h, where every order is written down:
//
//   class BattleManager : public Component {
//    public:
//     static constexpr int kUpdateOrder = UpdateOrder::kBattleLauncher;  // before the fighters it ticks
//   };
//
// The order is read at compile time when the component is added; a type that does not declare one
// has UpdateOrder::kDefault, and a derived type keeps its base's unless it declares its own.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/UpdateOrder.h"

namespace engine {

class GameObject;
class Transform;
class FieldTable;
struct Routine;
class RoutineHandle;

struct AnimationEvent;

// An argument of a message sent by name to every component of one object.
struct MessageArg {
  std::string text;
  int intValue = 0;
  float floatValue = 0;
  const void* pointer = nullptr;
  const AnimationEvent* event = nullptr;  // a clip event's record, with its clip (engine/anim)
};

class Engine;

class Component : public Object {
 public:
  // See "Update order" above.
  static constexpr int kUpdateOrder = UpdateOrder::kDefault;

  Component();
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  // The engine whose scene holds this component (the current one while it is not attached yet).
  Engine* engine() const;
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  std::string ToString() const override;  // "ObjectName (TypeName)"
  std::string TypeName() const { return TypeNameOf(typeid(*this)); }

  // Lifecycle hooks. Awake runs once, inside AddComponent (or when the object first becomes active),
  // after template fields were read; Start runs once before the first Update.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Component* /*other*/) {}
  virtual void OnTriggerExit(Component* /*other*/) {}

  // Routines and delayed calls owned by this component: stopped when it is disabled or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Calls fn after `delay` seconds of scaled time (or real time). Returns an id for CancelInvoke.
  uint64_t Invoke(std::function<void()> fn, float delay, bool realtime = false);
  uint64_t InvokeRepeating(std::function<void()> fn, float delay, float interval, bool realtime = false);
  void CancelInvoke(uint64_t id);
  void CancelAllInvokes();

  // Named handlers that SendMessage on the object reaches (clip events, markers).
  void RegisterMessage(const std::string& name, std::function<void(const MessageArg&)> handler);
  bool HandleMessage(const std::string& name, const MessageArg& arg);

 private:
  friend class GameObject;
  friend class Scene;
  friend struct TemplateBuilder;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  unsigned hooks_ = 0;          // which per-frame hooks the concrete type overrides
  int updateOrder_ = 0;         // the concrete type's kUpdateOrder
  int slots_[3] = {-1, -1, -1};  // place in the scene's per-hook list of its order
  std::unordered_map<std::string, std::function<void(const MessageArg&)>>* messages_ = nullptr;
};

namespace detail {
enum HookBits : unsigned { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };
// What the scene needs to know of a component type: the per-frame hooks it overrides (only those
// are called) and its update order.
struct HookSet {
  unsigned mask = 0;
  int updateOrder = 0;
};
template <class T>
constexpr HookSet HooksOf() {
  static_assert(std::is_convertible_v<decltype(T::kUpdateOrder), int>, "kUpdateOrder is an int constant");
  unsigned m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  return HookSet{m, static_cast<int>(T::kUpdateOrder)};
}
}  // namespace detail

}  // namespace engine
