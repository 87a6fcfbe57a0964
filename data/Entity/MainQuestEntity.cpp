/*
 * Builds the quest lists from the configuration and restarts the daily part when a save is loaded
 * on a later day. registerByLocal sorts the rows by type into daily quests, achievements and
 * targets and stamps the day. initByLocal compares that stamp with today and calls ResetQuestInfo
 * when it is older. Both methods depend on mDay being saved with the quests.
 */
#include "data/Entity/MainQuestEntity.h"

#include "data/DataConfig/DataManager.h"
#include "data/Entity/DayKey.h"

namespace Game::Scripts::Entity {

const Framework::DataSource::Persist<QuestInfo>& QuestInfo::Schema() {
  using Q = QuestInfo;
  // The quest row is saved beside its progress, so a loaded quest keeps the row it was saved with;
  // daily quests get fresh rows at the next reset.
  static const auto schema = Framework::DataSource::Persist<Q>()
      GAME_FIELD(Q, mCsvQuest) GAME_FIELD(Q, IsGetAward) GAME_FIELD(Q, CanGetAward) GAME_FIELD(Q, finishNum);
  return schema;
}

const Framework::DataSource::Persist<MainQuestEntity>& MainQuestEntity::Schema() {
  using M = MainQuestEntity;
  static const auto schema = Framework::DataSource::Persist<M>()
      GAME_FIELD(M, mDailyQuestList) GAME_FIELD(M, mAchievementList) GAME_FIELD(M, myTargetList)
      GAME_FIELD(M, myTargetFinishNum) GAME_FIELD(M, mDay) GAME_FIELD(M, mPalyerUpgradeTime)
      GAME_FIELD(M, mZhuXianDayTime) GAME_FIELD(M, mMuBaoXiangDayTime) GAME_FIELD(M, mYinBaoXiangDayTime)
      GAME_FIELD(M, mJinBaoXiangDayTime) GAME_FIELD(M, mShiXianDayTime) GAME_FIELD(M, mWanLinGuanDayTime)
      GAME_FIELD(M, mZhenMoTaDayTime) GAME_FIELD(M, mWatchPlayTime) GAME_FIELD(M, mWatchPlayNum)
      GAME_FIELD(M, mAllEquiptUpgradeTime) GAME_FIELD(M, mEquiptUpgradeTime) GAME_FIELD(M, mAllEquiptXiLianTime)
      GAME_FIELD(M, mAllEquiptJingLianTime) GAME_FIELD(M, mEquiptJingLianTime) GAME_FIELD(M, maxFinishQuestNums)
      GAME_FIELD(M, CanTip_rw)
      GAME_FIELD(M, wuqi_qhNum) GAME_FIELD(M, yifu_qhNum) GAME_FIELD(M, toukui_qhNum) GAME_FIELD(M, hushou_qhNum)
      GAME_FIELD(M, jiezhi_qhNum) GAME_FIELD(M, xiezi_qhNum)
      GAME_FIELD(M, wuqi_jlNum) GAME_FIELD(M, yifu_jlNum) GAME_FIELD(M, toukui_jlNum) GAME_FIELD(M, hushou_jlNum)
      GAME_FIELD(M, jiezhi_jlNum) GAME_FIELD(M, xiezi_jlNum)
      GAME_FIELD(M, wuqi_xlNum) GAME_FIELD(M, yifu_xlNum) GAME_FIELD(M, toukui_xlNum) GAME_FIELD(M, hushou_xlNum)
      GAME_FIELD(M, jiezhi_xlNum) GAME_FIELD(M, xiezi_xlNum)
      GAME_FIELD(M, juqiNum) GAME_FIELD(M, zhuxianNum) GAME_FIELD(M, shilianNum) GAME_FIELD(M, gumuNum)
      GAME_FIELD(M, wanlingguanNum) GAME_FIELD(M, zhenmotaNum) GAME_FIELD(M, kaibaoxiang_mu)
      GAME_FIELD(M, kaibaoxiang_yin) GAME_FIELD(M, kaibaoxiang_jin) GAME_FIELD(M, kanshipin) GAME_FIELD(M, isClear)
      GAME_FIELD(M, time_tiaoxi) GAME_FIELD(M, time_zhuangbei) GAME_FIELD(M, time_qianghua)
      GAME_FIELD(M, time_jinglina) GAME_FIELD(M, time_xilian) GAME_FIELD(M, fuzhouNum);
  return schema;
}

void MainQuestEntity::registerByLocal() {
  // Stamping today keeps a later load on the same day from resetting the new lists.
  mDay = TodayKey();
  mDailyQuestList.clear();
  mAchievementList.clear();
  myTargetList.clear();
  mPalyerUpgradeTime = mZhuXianDayTime = mMuBaoXiangDayTime = mYinBaoXiangDayTime = mJinBaoXiangDayTime = 0;
  mShiXianDayTime = mWanLinGuanDayTime = mZhenMoTaDayTime = mWatchPlayTime = 0;
  mEquiptJingLianTime = mEquiptUpgradeTime = 0;
  for (const auto& row : Framework::DataConfig::DataManager::Instance()->questList()) {
    // Rows of types other than 1, 3 and 4 go into no list. Daily quests and achievements are
    // wrapped in QuestInfo to carry progress, while targets stay plain rows.
    if (row.Type == 1) {
      mDailyQuestList.emplace_back(row);
    } else if (row.Type == 3) {
      mAchievementList.emplace_back(row);
    } else if (row.Type == 4) {
      myTargetList.push_back(row);
    }
  }
}

void MainQuestEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  const int today = TodayKey();
  // Without a usable day the save is left alone. Otherwise a stored day 500 would be taken back to
  // 0 here, and the next load on day 500 would reset the quests again.
  if (today <= 0) return;
  // A stored day after today's (the clock was set forward, then back) is taken back to today
  // without a reset, as the sundries do, so the daily quests are not locked until that day.
  if (mDay < today) {
    // Several missed days give a single reset: with 100 stored and 103 today it runs once, and the
    // new stamp keeps further loads on day 103 from repeating it.
    ResetQuestInfo();
    mDay = today;
  } else if (mDay > today) {
    mDay = today;
  }
}

// Restarts only the daily quests and the counters listed here; achievements, targets and the other
// totals keep their values. It doesn't touch mDay, so the caller has to move the stamp.
void MainQuestEntity::ResetQuestInfo() {
  mPalyerUpgradeTime = mZhuXianDayTime = mMuBaoXiangDayTime = mYinBaoXiangDayTime = mJinBaoXiangDayTime = 0;
  mShiXianDayTime = mWanLinGuanDayTime = mZhenMoTaDayTime = 0;
  mEquiptJingLianTime = mEquiptUpgradeTime = mWatchPlayTime = 0;
  // Cleared before refilling, or yesterday's quests would stay in front of the new ones. The
  // rebuilt entries come from the current configuration, so changed daily rows take effect here.
  mDailyQuestList.clear();
  for (const auto& row : Framework::DataConfig::DataManager::Instance()->questList()) {
    if (row.Type == 1) mDailyQuestList.emplace_back(row);
  }
}

}  // namespace Game::Scripts::Entity
