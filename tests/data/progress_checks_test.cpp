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
#include "tests/kit/ConfigCases.h"

namespace {

using namespace Framework::DataConfig;
using namespace configtest;


// Runs one parameterized test over a list of cases, each pairing an edit of the tables with the
// table, row, column and message text the check must report. The edits go through Quest and Rule,
// which find a row by id and hand out a reference into the tables they were given, so an
// assignment changes what is then checked. A missing id throws, so a case fails instead of editing
// nothing.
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


class ProgressRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ProgressRuleTest, IsCaught) { ExpectCaught(GetParam()); }


// Shipped daily quest 7 asks for completed daily quests.
const int kCountingQuest = 7;

// The target of 99 must exceed what the other daily quests can supply, and the expected message
// carries their number, 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressRuleTest,
    ::testing::Values(
        RuleCase{"RewardThatCannotBeCredited", [](ConfigTables& t) { Quest(t, kCountingQuest).Reward = {1004, 1}; },
                         "questList", std::to_string(kCountingQuest), "Reward", "cannot be credited"},
        RuleCase{"CountingQuestAboveTheOtherDailyQuests",
                         [](ConfigTables& t) { Quest(t, kCountingQuest).FinshNum = 99; }, "questList",
                         std::to_string(kCountingQuest), "FinshNum", "only 13 to complete"},
        RuleCase{"SkillRuleOnASkillWithoutSlot",
                         [](ConfigTables& t) {
                           // Two fields change together: param1 goes to 0 and param5 names the
                           // single skill 11001. The finding is expected against param5.
                           auto& rule = Rule(t, "Function_Refine");
                           rule.param1 = 0;
                           rule.param5 = {11001};
                         },
                         "coefList", "Function_Refine", "param5", "never met"}));

}  // namespace
