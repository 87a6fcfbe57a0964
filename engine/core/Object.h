#pragma once
// Base of everything the scene owns (game objects and components): a name, a unique instance id
// and a life token that weak references watch.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using InstanceId = int64_t;

class Object {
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

  const std::shared_ptr<const void>& LifeToken() const { return life_; }

 protected:
  friend class Scene;
  void MarkDestroying() { destroying_ = true; }

 private:
  InstanceId id_;
  bool destroying_ = false;
  std::shared_ptr<const void> life_;
};

// The readable type name of an object's dynamic type, "Framework::Manager::EventManager".
std::string TypeNameOf(const std::type_info& type);

// A weak reference: reads as empty once the object has been destroyed. Copyable, cheap.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p)
      token_ = static_cast<const Object*>(p)->LifeToken();
    else
      token_.reset();
  }
  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Same target, even if it has been destroyed since.
  bool Is(const T* p) const { return ptr_ == p && p != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool Expired() const { return token_.expired(); }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

template <class To, class From>
Ref<To> RefCast(const Ref<From>& r) {
  return Ref<To>(dynamic_cast<To*>(r.get()));
}

}  // namespace engine
