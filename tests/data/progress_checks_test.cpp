// The quest and feature-unlock rules of the configuration check, each broken once in a copy of
// the shipped tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "data/DataConfig/ConfigTables.h"
#include "data/DataConfig/ConfigValidator.h"

namespace {

using namespace Framework::DataConfig;

const ConfigTables& Shipped() {
  static const ConfigTables tables = [] {
    std::ifstream file(GAME_ASSET_DIR "/Csv/csv.json", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    ConfigTables t;
    std::vector<ConfigProblem> problems;
    ConfigReader::Read(text.str(), t, problems);
    return t;
  }();
  return tables;
}

CsvQuest& Quest(ConfigTables& t, int id) {
  auto it = std::find_if(t.questList.begin(), t.questList.end(), [&](const CsvQuest& r) { return r.questId == id; });
  if (it == t.questList.end()) throw std::runtime_error("fixture row missing");
  return *it;
}
CsvCoef& Rule(ConfigTables& t, const std::string& id) {
  auto it = std::find_if(t.coefList.begin(), t.coefList.end(), [&](const CsvCoef& r) { return r.coefId == id; });
  if (it == t.coefList.end()) throw std::runtime_error("fixture row missing");
  return *it;
}

struct ProgressRuleCase {
  const char* name;
  std::function<void(ConfigTables&)> breakIt;
  const char* table;
  std::string rowId;
  const char* field;
  const char* says;
};
void PrintTo(const ProgressRuleCase& c, std::ostream* os) { *os << c.name; }

class ProgressRuleTest : public ::testing::TestWithParam<ProgressRuleCase> {};

TEST_P(ProgressRuleTest, IsCaught) {
  const ProgressRuleCase& c = GetParam();
  ConfigTables tables = Shipped();
  ASSERT_NO_THROW(c.breakIt(tables));
  const auto problems = ConfigValidator::CheckTables(tables);
  std::string all;
  for (const auto& p : problems) all += p.ToLine() + "\n";
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const ConfigProblem& p) {
    return p.table == c.table && p.rowId == c.rowId && p.field == c.field && p.message.find(c.says) != std::string::npos;
  })) << all;
}

// Shipped daily quest 7 asks for completed daily quests.
const int kCountingQuest = 7;

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressRuleTest,
    ::testing::Values(
        ProgressRuleCase{"RewardThatCannotBeCredited", [](ConfigTables& t) { Quest(t, kCountingQuest).Reward = {1004, 1}; },
                         "questList", std::to_string(kCountingQuest), "Reward", "cannot be credited"},
        ProgressRuleCase{"CountingQuestAboveTheOtherDailyQuests",
                         [](ConfigTables& t) { Quest(t, kCountingQuest).FinshNum = 99; }, "questList",
                         std::to_string(kCountingQuest), "FinshNum", "only 13 to complete"},
        ProgressRuleCase{"SkillRuleOnASkillWithoutSlot",
                         [](ConfigTables& t) {
                           auto& rule = Rule(t, "Function_Refine");
                           rule.param1 = 0;
                           rule.param5 = {11001};
                         },
                         "coefList", "Function_Refine", "param5", "never met"}));

}  // namespace
