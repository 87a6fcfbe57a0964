#pragma once
// An index of configuration rows by a whole-number key: the first row of each key in document
// order (a later duplicate is the checker's to report).
#include <unordered_map>
#include <vector>

namespace Framework::DataConfig {

template <class Row>
using RowIndex = std::unordered_map<int, const Row*>;

// The rows must stay where they are while the index is used.
template <class Row>
RowIndex<Row> IndexById(const std::vector<Row>& rows, int Row::*key) {
  RowIndex<Row> index;
  index.reserve(rows.size());
  for (const Row& r : rows) index.emplace(r.*key, &r);
  return index;
}

template <class Row>
const Row* Lookup(const RowIndex<Row>& index, int id) {
  const auto it = index.find(id);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace Framework::DataConfig
