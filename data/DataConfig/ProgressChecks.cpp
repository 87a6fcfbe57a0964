#include "data/DataConfig/ProgressChecks.h"

#include <string>
#include <utility>

namespace Framework::DataConfig {
namespace {

std::string Id(int id) { return std::to_string(id); }

// Item ids the item manager refuses to credit: no balance holds them and the bag does not take them.
bool Refused(int id) { return id == 1000 || id == 1004 || id == 1006; }

// The skill rows whose level a skill unlock rule compares with a slot's upgrade count.
bool SlotSkill(int id) { return id == 11010 || id == 12010 || id == 13010; }

}  // namespace

void CheckProgressRules(const ConfigTables& t, std::vector<ConfigProblem>& out) {
  auto add = [&](const char* table, std::string row, const char* field, std::string message) {
    out.push_back({table, std::move(row), field, std::move(message)});
  };
  int otherDaily = 0;
  for (const CsvQuest& r : t.questList)
    if (r.Type == 1 && r.Finish != 7) ++otherDaily;
  for (const CsvQuest& r : t.questList) {
    const std::string id = Id(r.questId);
    for (std::size_t i = 0; i + 1 < r.Reward.size(); i += 2)
      if (Refused(r.Reward[i])) add("questList", id, "Reward", "reward item " + Id(r.Reward[i]) + " cannot be credited");
    // A quest that counts completed daily quests does not count itself or its like.
    if (r.Type == 1 && r.Finish == 7 && r.FinshNum > otherDaily)
      add("questList", id, "FinshNum",
          "needs " + Id(r.FinshNum) + " completed daily quests, but there are only " + Id(otherDaily) + " to complete");
  }
  for (const CsvCoef& c : t.coefList) {
    if (c.coefId.size() < 8 || c.coefId.compare(0, 8, "Function") != 0) continue;
    if (c.param1 < 1 && c.param2 < 1 && !c.param5.empty() && !SlotSkill(c.param5[0]))
      add("coefList", c.coefId, "param5",
          "a skill rule reads the slot of skill 11010, 12010 or 13010; " + Id(c.param5[0]) + " is never met");
  }
}

}  // namespace Framework::DataConfig
