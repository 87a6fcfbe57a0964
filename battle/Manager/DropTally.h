#pragma once
// What drop rolls yielded: item id -> count, kept in the order the items were first rolled. The
// goods of a death are thrown and announced in that order, so it decides the order of the drop
// events and which copy takes which throw.
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Game::Scripts::Game::Manager {

class DropTally {
 public:
  using Entry = std::pair<int, int>;  // item id, count

  DropTally() = default;
  DropTally(std::initializer_list<Entry> entries) : entries_(entries) {}

  // 0 for an item not rolled.
  int CountOf(int itemId) const {
    for (const Entry& e : entries_)
      if (e.first == itemId) return e.second;
    return 0;
  }
  // One more of the item; an item not rolled before goes last.
  void Add(int itemId) {
    for (Entry& e : entries_)
      if (e.first == itemId) {
        ++e.second;
        return;
      }
    entries_.emplace_back(itemId, 1);
  }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const DropTally&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace Game::Scripts::Game::Manager
