#pragma once
// One fault found in a configuration document: where it is and what is wrong.
#include <string>

namespace Framework::DataConfig {

struct ConfigProblem {
  std::string table;    // document key, e.g. "towerList"; empty for the document itself
  std::string rowId;    // the row's key as text, or "#n" (0-based position) when it has none
  std::string field;    // empty when the whole row or table is meant
  std::string message;

  // "towerList[10111].nextTower: ..." or "document: ..." for faults of the whole text.
  std::string ToLine() const;
};

}  // namespace Framework::DataConfig
