#pragma once
// The player's quests: daily quests, achievements and personal goals, with the counters they
// measure.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"
#include "data/Entity/QuestInfo.h"

namespace Game::Scripts::Entity {

class MainQuestEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(MainQuestEntity)

  void registerByLocal() override;
  void initByLocal(const std::string& key) override;
  // The daily reset: today's counters to 0, the daily list rebuilt from the quest rows.
  void ResetQuestInfo();
  // Lock of the quest page ("Function_Missions"); the lock text goes into CanTip_rw.
  bool GetIsCanUse_quest();
  // Progress and claimable flag of every achievement, then of every daily quest (those that
  // count the other daily quests last, so they read this pass's state).
  void SortonQuestList();
  // The list sorted in place: complete ones first, then by questId.
  std::vector<QuestInfo>& GetDailyQuestList();
  std::vector<QuestInfo>& GetAchievementQuestList();
  // Daily or achievement list; any other type an empty list.
  std::vector<QuestInfo>& GetQuestListByType(QuestType type);
  // Complete daily quests, not counting those that count daily quests (Finish 7).
  int32_t GetQuestFinishNum() const;
  // What a daily quest or achievement of finish code `finish` measures; 0 for other codes.
  int32_t QuestCounter(int finish) const;

  // A personal goal's progress (codes 400 to 436, 0 for others), also kept in
  // myTargetFinishNum.
  float GetFinishNum(int type);
  // Zeroes the counter of a goal that measures from when it is shown (re-rolls, qi gathering,
  // chests, dungeons, videos); other codes measure lifetime or live values and stay.
  void ClearEntity(int type);
  // Sends the lobby to the screen where a goal is worked on; codes without one do nothing.
  void GoView(int type);

  // A paid skill upgrade today (the skill page counts each one).
  void AddPlayerUpgradeTime() { ++mPalyerUpgradeTime; }
  // A rewarded video that paid out.
  void AddWatchPlayTime();
  // `time` enhance (refine) levels bought in one step for slot type `itemType`; another type
  // counts only the totals.
  void AddEquipUpgradeTime(int itemType, int32_t time);
  void AddEquipJingLianTime(int itemType, int32_t time);
  void AddEquipXiLianTime(int itemType);
  // A quest reward claimed.
  void AddQuestFinishTime() { ++maxFinishQuestNums; }

  std::vector<QuestInfo> mDailyQuestList;
  std::vector<QuestInfo> mAchievementList;
  std::vector<Framework::DataConfig::CsvQuest> myTargetList;
  float myTargetFinishNum = 0;
  int32_t mDay = 0;
  int32_t mPalyerUpgradeTime = 0;
  int32_t mZhuXianDayTime = 0;
  int32_t mMuBaoXiangDayTime = 0;
  int32_t mYinBaoXiangDayTime = 0;
  int32_t mJinBaoXiangDayTime = 0;
  int32_t mShiXianDayTime = 0;
  int32_t mWanLinGuanDayTime = 0;
  int32_t mZhenMoTaDayTime = 0;
  int32_t mWatchPlayTime = 0;
  int32_t mWatchPlayNum = 0;
  int32_t mAllEquiptUpgradeTime = 0;
  int32_t mEquiptUpgradeTime = 0;
  int32_t mAllEquiptXiLianTime = 0;
  int32_t mAllEquiptJingLianTime = 0;
  int32_t mEquiptJingLianTime = 0;
  int32_t maxFinishQuestNums = 0;
  std::string CanTip_rw;
  int32_t wuqi_qhNum = 0, yifu_qhNum = 0, toukui_qhNum = 0, hushou_qhNum = 0, jiezhi_qhNum = 0, xiezi_qhNum = 0;
  int32_t wuqi_jlNum = 1, yifu_jlNum = 1, toukui_jlNum = 1, hushou_jlNum = 1, jiezhi_jlNum = 1, xiezi_jlNum = 1;
  int32_t wuqi_xlNum = 0, yifu_xlNum = 0, toukui_xlNum = 0, hushou_xlNum = 0, jiezhi_xlNum = 0, xiezi_xlNum = 0;
  int32_t juqiNum = 0;
  int32_t zhuxianNum = 0;
  int32_t shilianNum = 0;
  int32_t gumuNum = 0;
  int32_t wanlingguanNum = 0;
  int32_t zhenmotaNum = 0;
  int32_t kaibaoxiang_mu = 0;
  int32_t kaibaoxiang_yin = 0;
  int32_t kaibaoxiang_jin = 0;
  int32_t kanshipin = 0;
  bool isClear = true;
  bool time_tiaoxi = false;
  bool time_zhuangbei = false;
  bool time_qianghua = false;
  bool time_jinglina = false;
  bool time_xilian = false;
  int32_t fuzhouNum = 0;

  // Not saved: the worn item of the slot a goal shortcut leads to, for the equipment screens
  // to select (none when the slot is empty or the goal names no slot).
  std::optional<Framework::DataConfig::CsvItem> mUIXiLianItem;

 private:
  // The slot's enhance, refine or re-roll counter (kind 0, 1, 2); null for a non-slot type.
  int32_t* SlotCounter(int itemType, int kind);
  std::vector<QuestInfo> noQuests_;
};

}  // namespace Game::Scripts::Entity
