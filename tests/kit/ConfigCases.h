#pragma once
// Configuration check cases: a rule broken once in a copy of the shipped tables must be reported
// at its table, row and field. Header-only; the including test links the data library and
// defines GAME_ASSET_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/ConfigValidator.h"

namespace configtest {

using Framework::DataConfig::ConfigProblem;
using Framework::DataConfig::ConfigTables;

// The shipped tables, read once.
inline const ConfigTables& Shipped() {
  static const ConfigTables tables = [] {
    std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    ConfigTables t;
    std::vector<ConfigProblem> problems;
    Framework::DataConfig::ConfigReader::Read(text.str(), t, problems);
    return t;
  }();
  return tables;
}

// The first row matching; a fixture that names a missing row is a broken test, not a pass.
template <class Row, class Pred>
Row& Find(std::vector<Row>& rows, Pred pred) {
  auto it = std::find_if(rows.begin(), rows.end(), pred);
  if (it == rows.end()) throw std::runtime_error("fixture row missing");
  return *it;
}

struct RuleCase {
  const char* name;
  std::function<void(ConfigTables&)> breakIt;
  const char* table;
  std::string rowId;
  const char* field;
  const char* says;  // a part of the message
};
inline void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

inline void ExpectCaught(const RuleCase& c) {
  ConfigTables tables = Shipped();
  ASSERT_NO_THROW(c.breakIt(tables));
  const auto problems = Framework::DataConfig::ConfigValidator::CheckTables(tables);
  const bool found = std::any_of(problems.begin(), problems.end(), [&](const ConfigProblem& p) {
    return p.table == c.table && p.rowId == c.rowId && p.field == c.field && p.message.find(c.says) != std::string::npos;
  });
  std::string first;
  for (std::size_t i = 0; i < problems.size() && i < 5; ++i) first += problems[i].ToLine() + "\n";
  EXPECT_TRUE(found) << "expected " << c.table << "[" << c.rowId << "]." << c.field << " saying '" << c.says << "', got "
                     << problems.size() << ":\n" << first;
}

}  // namespace configtest
