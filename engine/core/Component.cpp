/*
 * Connects a component to its object, scene and engine. Enabling goes through the scene, which
 * runs the lifecycle work, while routines and delayed calls are passed to the engine with this
 * component as their owner, so that they can be stopped together. Named message handlers are held
 * here, in a map owned by the component.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;
Component::~Component() { delete messages_; }

Engine* Component::engine() const { return owner_ ? &owner_->engine() : Engine::Current(); }

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
  // The name is returned by reference, so an unattached component needs a string that outlives the
  // call.
  static const std::string empty;
  return owner_ ? owner_->name() : empty;
}

std::string Component::ToString() const { return name() + " (" + TypeName() + ")"; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_) return;
  // What the user interface draws and hits may change with it.
  owner_->transform()->MarkChanged();
  // On an inactive object only the flag changes; the scene is not told from here.
  if (!owner_->activeInHierarchy()) return;
  Scene& scene = owner_->scene();
  if (enabled)
    scene.AwakeAndEnable(this);
  else
    scene.Disable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Engine* e = engine();
  return e ? e->StartRoutine(this, std::move(routine)) : RoutineHandle{};
}
void Component::StopRoutine(const RoutineHandle& handle) {
  if (Engine* e = engine()) e->StopRoutine(handle);
}
void Component::StopAllRoutines() {
  if (Engine* e = engine()) e->StopRoutinesOf(this);
}

uint64_t Component::Invoke(std::function<void()> fn, float delay, bool realtime) {
  Engine* e = engine();
  // The interval of -1 marks a single call, where InvokeRepeating passes its own interval. Without
  // an engine nothing is scheduled and the id is 0.
  return e ? e->Invoke(this, std::move(fn), delay, -1.0f, realtime) : 0;
}
uint64_t Component::InvokeRepeating(std::function<void()> fn, float delay, float interval, bool realtime) {
  Engine* e = engine();
  return e ? e->Invoke(this, std::move(fn), delay, interval, realtime) : 0;
}
void Component::CancelInvoke(uint64_t id) {
  if (Engine* e = engine()) e->CancelInvoke(id);
}
void Component::CancelAllInvokes() {
  if (Engine* e = engine()) e->CancelInvokesOf(this);
}

void Component::RegisterMessage(const std::string& name, std::function<void(const MessageArg&)> handler) {
  // The map is made on the first registration, so components without handlers carry only a null
  // pointer. Registering a name again replaces its handler.
  if (!messages_) messages_ = new std::unordered_map<std::string, std::function<void(const MessageArg&)>>();
  (*messages_)[name] = std::move(handler);
}

bool Component::HandleMessage(const std::string& name, const MessageArg& arg) {
  if (!messages_) return false;
  auto it = messages_->find(name);
  if (it == messages_->end()) return false;
  auto fn = it->second;  // the handler may re-register itself
  fn(arg);
  return true;
}

}  // namespace engine
