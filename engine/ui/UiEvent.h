#pragma once
// A list of handlers for one control event (a click, a value change). Handlers may add or remove
// handlers while it is being invoked: removed ones are skipped, added ones run from the next call.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  uint64_t AddListener(Handler fn) {
    uint64_t id = nextId_++;
    entries_.push_back({id, std::move(fn)});
    return id;
  }
  bool RemoveListener(uint64_t id) {
    for (auto& e : entries_)
      if (e.id == id && e.fn) {
        e.fn = nullptr;
        dirty_ = true;
        Sweep();
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e.fn = nullptr;
    dirty_ = true;
    Sweep();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.fn ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!entries_[i].fn) continue;
      Handler fn = entries_[i].fn;  // the handler may remove itself while it runs
      fn(args...);
    }
    --depth_;
    Sweep();
  }

 private:
  struct Entry {
    uint64_t id;
    Handler fn;
  };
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
