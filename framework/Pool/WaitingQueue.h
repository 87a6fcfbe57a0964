#pragma once
// The pools' first-in first-out line of waiting instances: a vector read from a moving front, so
// taking and returning instances allocates nothing once the line has been as long as it gets
// (a deque allocates a new block every few dozen returns).
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Framework::Pool {

template <class T>
class WaitingQueue {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  bool empty() const { return head_ == items_.size(); }
  size_t size() const { return items_.size() - head_; }
  const T& front() const { return items_[head_]; }
  void pop_front() {
    items_[head_] = T{};
    if (++head_ == items_.size()) clear();
  }
  template <class... Args>
  void emplace_back(Args&&... args) {
    // Full with taken places at the front: close the gap instead of growing.
    if (head_ > 0 && items_.size() == items_.capacity()) Compact();
    items_.emplace_back(std::forward<Args>(args)...);
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }
  const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
  const_iterator end() const { return items_.end(); }

  // Removes the waiting items that match, keeping the order of the others.
  template <class Pred>
  void EraseIf(Pred pred) {
    Compact();
    std::erase_if(items_, pred);
  }

 private:
  void Compact() {
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }

  std::vector<T> items_;
  size_t head_ = 0;
};

}  // namespace Framework::Pool
