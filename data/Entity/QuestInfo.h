#pragma once
// The state of one daily quest or achievement: its row (kept whole), claimed, complete, progress.
#include <cstdint>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/Persist.h"

namespace Game::Scripts::Entity {

class SkillEarnings;

enum class QuestType : int { Daily = 1, Sign = 2, Achievement = 3, Personage = 4 };

class QuestInfo {
 public:
  QuestInfo() = default;
  explicit QuestInfo(const Framework::DataConfig::CsvQuest& row) : mCsvQuest(row) {}

  // Reads the counter the row's Finish code names (0 for an unknown code, or before the player
  // data exists), keeps it in finishNum and returns it.
  int32_t GetFinishNum();
  // CanGetAward := 1 when finishNum reaches the row's target, else 0; true when complete and
  // not yet claimed.
  bool GetCanGetAward();
  // The progress bar's fill: the refreshed progress over the goal, 0 to 1 (a goal of 0 or less
  // reads full).
  float FillAmount();
  // Claims the quest: marked claimed, a daily one counted among the claimed quests, and every
  // reward pair added to `record`. A quest already claimed pays nothing and answers false; the
  // goal itself is the claim button's to test.
  bool GetAward(SkillEarnings& record);

  static const Framework::DataSource::Persist<QuestInfo>& Schema();

  Framework::DataConfig::CsvQuest mCsvQuest;
  int32_t IsGetAward = 0;
  int32_t CanGetAward = 0;
  int32_t finishNum = 0;
};

}  // namespace Game::Scripts::Entity
