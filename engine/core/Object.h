#pragma once
// Base of everything the scene owns (game objects and components): a name, an instance id unique
// within its engine, and a life that weak references watch.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Lifetime.h"

namespace engine {

class Engine;
using InstanceId = int64_t;

class Object : public Lifetime {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  InstanceId GetInstanceID() const { return id_; }
  // The object's text form, as logs and keys show it.
  virtual std::string ToString() const = 0;

  // True from the destroy request until the object is gone.
  bool IsDestroying() const { return destroying_; }

 protected:
  friend class Scene;
  friend class GameObject;
  void MarkDestroying() { destroying_ = true; }
  // An object made while another engine was current, placed in `engine`'s scene, takes its life
  // and its id from `engine`.
  void Adopt(Engine& engine);

 private:
  InstanceId id_;
  bool destroying_ = false;
};

// The readable type name of an object's dynamic type, "Framework::Manager::EventManager".
std::string TypeNameOf(const std::type_info& type);

// A weak reference: reads as empty once the object has been destroyed, and once the object's engine
// has gone. Trivially copyable; a read is one compare in the life table (Lifetime.h).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p)
      life_ = static_cast<const Object*>(p)->Watch();
    else
      life_ = WeakLife();
  }
  T* get() const { return life_.Alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Same target, even if it has been destroyed since.
  bool Is(const T* p) const { return ptr_ == p && p != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool Expired() const { return !life_.Alive(); }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  WeakLife life_;
};

// A callback capturing one weak reference stays within std::function's inline buffer.
static_assert(sizeof(Ref<Object>) <= 2 * sizeof(void*));

template <class To, class From>
Ref<To> RefCast(const Ref<From>& r) {
  return Ref<To>(dynamic_cast<To*>(r.get()));
}

}  // namespace engine
