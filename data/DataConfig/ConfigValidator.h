#pragma once
// Checks a configuration document against the rules the game code relies on: shapes and
// types, ids that rows name, chains that must end, pair lists, the rows the code looks up by
// fixed id, and the content a new player needs to play through the game.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataConfig/ConfigProblem.h"
#include "data/DataConfig/ConfigTables.h"

namespace Framework::DataConfig {

class ConfigValidator {
 public:
  // Every problem of the document text; empty when it is clean.
  static std::vector<ConfigProblem> Check(std::string_view text);
  // The content rules alone, for tables already read.
  static std::vector<ConfigProblem> CheckTables(const ConfigTables& tables);
};

// `game --check-config [FILE]`: prints one line per problem of the file (or that the file
// cannot be read) and returns the exit status: 0 clean, 1 problems found, 2 unreadable file.
int RunCheckConfig(const std::string& path, std::ostream& out);

}  // namespace Framework::DataConfig
