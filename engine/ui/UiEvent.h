#pragma once
// A list of handlers for one control event (a click, a value change). Every handler has an owner
// and goes with it, the way bus listeners do:
//
//   button->onClick.AddListener(this, [this] { Close(); });  // lives while `this` lives
//   button->onClick.AddListener(this, &ShopView::OnBuy);      // a member function of the owner
//   conn_ = slider->onValueChanged.Connect([this](float v) { Show(v); });  // lives while conn_ does
//
// The owner is anything with a Lifetime (scene objects, components, listener owners); a handler
// whose owner is gone is dropped without being called. AddListener answers a connection that can
// remove the handler earlier; Connect answers a scoped connection that removes it when it goes,
// for owners without a Lifetime of their own, which keep it as a member.
//
// Handlers may add or remove handlers while the event is being invoked: removed ones (and those
// whose owner went meanwhile) are skipped, added ones run from the next call.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
// What a connection reaches its event through; the event's own life tells whether it is still there.
class UiEventBase : public Lifetime {
 public:
  UiEventBase() = default;
  UiEventBase(const UiEventBase&) = delete;
  UiEventBase& operator=(const UiEventBase&) = delete;
  virtual bool Remove(uint64_t id) = 0;
  virtual bool Has(uint64_t id) const = 0;
};
}  // namespace detail

// One handler of one event. Copyable; destroying it leaves the handler in place.
class UiConnection {
 public:
  UiConnection() = default;
  // True while the handler is registered and its owner (if it has one) alive.
  bool connected() const { return event_ && life_.Alive() && event_->Has(id_); }
  // Removes the handler; false when it was already gone.
  bool Disconnect() {
    bool removed = event_ && life_.Alive() && event_->Remove(id_);
    event_ = nullptr;
    return removed;
  }

 private:
  template <class...>
  friend class UiEvent;
  UiConnection(detail::UiEventBase* event, uint64_t id) : event_(event), life_(event->Watch()), id_(id) {}
  detail::UiEventBase* event_ = nullptr;
  WeakLife life_;
  uint64_t id_ = 0;
};

// A connection that removes its handler when it is destroyed or assigned another. Move-only.
class [[nodiscard]] UiScopedConnection {
 public:
  UiScopedConnection() = default;
  UiScopedConnection(UiConnection c) : c_(std::move(c)) {}
  UiScopedConnection(UiScopedConnection&& o) noexcept : c_(std::exchange(o.c_, UiConnection{})) {}
  UiScopedConnection& operator=(UiScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::exchange(o.c_, UiConnection{});
    }
    return *this;
  }
  UiScopedConnection(const UiScopedConnection&) = delete;
  UiScopedConnection& operator=(const UiScopedConnection&) = delete;
  ~UiScopedConnection() { c_.Disconnect(); }

  bool connected() const { return c_.connected(); }
  bool Disconnect() { return c_.Disconnect(); }

 private:
  UiConnection c_;
};

template <class... Args>
class UiEvent final : public detail::UiEventBase {
 public:
  using Handler = std::function<void(Args...)>;

  // A handler that lives as long as `owner`. A null owner or an empty handler is refused (and
  // logged): the answer is then an empty connection.
  template <class Owner, class = std::enable_if_t<std::is_convertible_v<const Owner*, const Lifetime*>>>
  UiConnection AddListener(const Owner* owner, Handler fn) {
    if (!owner || !fn) {
      Log::Error(!owner ? "control listener refused: it has no owner" : "control listener refused: no handler");
      return {};
    }
    return Add(static_cast<const Lifetime*>(owner)->Watch(), true, std::move(fn));
  }
  // A member function of the owner.
  template <class Owner, class Method,
            class = std::enable_if_t<std::is_member_function_pointer_v<Method> &&
                                     std::is_convertible_v<const Owner*, const Lifetime*>>>
  UiConnection AddListener(Owner* owner, Method method) {
    if (!owner || !method) return AddListener(owner, Handler{});
    return AddListener(owner, Handler([owner, method](Args... args) { (owner->*method)(args...); }));
  }
  // A handler that lives as long as the returned connection.
  UiScopedConnection Connect(Handler fn) {
    if (!fn) {
      Log::Error("control listener refused: no handler");
      return {};
    }
    return UiScopedConnection(Add(WeakLife(), false, std::move(fn)));
  }

  bool RemoveListener(const UiConnection& c) {
    UiConnection copy = c;
    return copy.Disconnect();
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.fn = nullptr;
    dirty_ = true;
    Sweep();
  }
  // Handlers that would run now (their owners alive).
  size_t listenerCount() const {
    size_t n = 0;
    for (auto& e : entries_) n += Live(e) ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    struct Depth {
      UiEvent* self;
      explicit Depth(UiEvent* s) : self(s) { ++self->depth_; }
      ~Depth() {
        --self->depth_;
        self->Sweep();
      }
    } depth(this);
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (!e.fn) continue;
      if (!Live(e)) {  // the owner went: drop it unrun
        e.fn = nullptr;
        dirty_ = true;
        continue;
      }
      std::shared_ptr<const Handler> fn = e.fn;  // the handler may remove itself while it runs
      (*fn)(args...);
    }
  }

 private:
  struct Entry {
    uint64_t id;
    WeakLife owner;
    bool owned;  // false: held by a scoped connection alone
    std::shared_ptr<const Handler> fn;
  };
  static bool Live(const Entry& e) { return e.fn && (!e.owned || e.owner.Alive()); }

  UiConnection Add(WeakLife owner, bool owned, Handler fn) {
    // Dropping handlers of owners that have gone keeps the list short without a call.
    if (depth_ == 0)
      std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
    uint64_t id = nextId_++;
    entries_.push_back({id, std::move(owner), owned, std::make_shared<const Handler>(std::move(fn))});
    return UiConnection(this, id);
  }
  bool Remove(uint64_t id) override {
    for (auto& e : entries_)
      if (e.id == id && e.fn) {
        bool wasLive = Live(e);
        e.fn = nullptr;
        dirty_ = true;
        Sweep();
        return wasLive;
      }
    return false;
  }
  bool Has(uint64_t id) const override {
    for (auto& e : entries_)
      if (e.id == id) return Live(e);
    return false;
  }
  void Sweep() {
    if (depth_ > 0 || !dirty_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    dirty_ = false;
  }

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
