// What the quests and personal goals measure, their lists, the counters other screens report and
// the goal shortcuts into the lobby.
#include <algorithm>

#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/ItemSlots.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/UnlockTest.h"
#include "data/Events.h"
#include "framework/Manager/EventManager.h"

namespace Game::Scripts::Entity {
namespace {

// SortonQuestList, QuestCounter and GetQuestFinishNum must agree on this code, or a quest with it
// would count itself.
constexpr int kCountsDailyQuests = 7;

// Can be null, so each use tests the result before reaching an entity.
Framework::DataSource::LobbyDS* Lobby() { return Framework::DataSource::LobbyDS::Existing(); }

// The current main-line chapter; 0 when the progress is not known.
int CurrentSection() {
  const auto* row = UnlockTest::CurrentMainLine();
  return row ? row->section : 0;
}

// Slot item type by row of the goal table (code - 407, - 413 or - 419): weapon, chest armour,
// helmet, belt, bracers, boots.
constexpr int kGoalSlotTypes[] = {10, 12, 11, 13, 14, 15};

// Without an event manager the request is dropped silently.
void Go(const Framework::Manager::EventKey<void>& key) {
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(key);
}

}  // namespace

// Refreshes the stored finishNum from the live counter. GetCanGetAward compares that stored
// number, so call this first; without a lobby or quest entity the progress becomes 0.
int32_t QuestInfo::GetFinishNum() {
  auto* lobby = Lobby();
  finishNum = lobby && lobby->mainQuest() ? lobby->mainQuest()->QuestCounter(mCsvQuest.Finish) : 0;
  return finishNum;
}

// The flag and the answer differ once the reward is claimed: with 3 of 3 done and IsGetAward 1,
// CanGetAward stays 1 but the result is false. The lasting flag keeps a claimed quest in the count
// of complete ones.
bool QuestInfo::GetCanGetAward() {
  CanGetAward = finishNum >= mCsvQuest.FinshNum ? 1 : 0;
  return CanGetAward == 1 && IsGetAward <= 0;
}

float QuestInfo::FillAmount() {
  const int32_t progress = GetFinishNum();
  // A goal of 0 or less shows a full bar and avoids the division. Otherwise 3 of 4 gives 0.75, and
  // 6 of 4 is clamped to 1.
  if (mCsvQuest.FinshNum <= 0) return 1.0f;
  return std::clamp(static_cast<float>(progress) / static_cast<float>(mCsvQuest.FinshNum), 0.0f, 1.0f);
}

// Tests only the claimed flag; whether the quest is complete is what GetCanGetAward answers. The
// flag is set before the rewards are recorded, so a second call returns false and records nothing.
bool QuestInfo::GetAward(SkillEarnings& record) {
  if (IsGetAward > 0) return false;
  IsGetAward = 1;
  // Only daily claims raise the count that finish code 301 reads; claimed achievements do not.
  if (mCsvQuest.Type == static_cast<int>(QuestType::Daily))
    if (auto* lobby = Lobby(); lobby && lobby->mainQuest()) lobby->mainQuest()->AddQuestFinishTime();
  // Reward is a flat list read in pairs. Testing k + 1 against the size copes with an empty list
  // and ignores an odd last element: {1, 100, 2} records one pair.
  for (size_t k = 0; k + 1 < mCsvQuest.Reward.size(); k += 2) record.AddQuestAward(mCsvQuest.Reward[k], mCsvQuest.Reward[k + 1]);
  return true;
}

// Codes 1 to 14 and 301 to 314 map to counters here or in the other lobby entities. An entity that
// is not there reads as 0, so its quests simply show no progress.
int32_t MainQuestEntity::QuestCounter(int finish) const {
  auto* lobby = Lobby();
  const SkillEntity* skills = lobby ? lobby->skillData() : nullptr;
  const MainSundryEntity* sundry = lobby ? lobby->mainSundry() : nullptr;
  const PlayerEntity* player = lobby ? lobby->mainPlayer() : nullptr;
  const PlayerBagEntity* bag = lobby ? lobby->mainBag() : nullptr;
  switch (finish) {
    case 1: return mPalyerUpgradeTime;
    case 2: return mWatchPlayTime;
    case 3: return mEquiptUpgradeTime;
    case 4: return mEquiptJingLianTime;
    case 5: return skills ? skills->mPlayerDaZuoTime : 0;
    case 6: return skills ? skills->maxDayKillNum : 0;
    // Counts stored flags, so the other daily quests must be refreshed before this is asked.
    case kCountsDailyQuests: return GetQuestFinishNum();
    case 8: return mZhuXianDayTime;
    case 9: return mMuBaoXiangDayTime;
    case 10: return mYinBaoXiangDayTime;
    case 11: return mJinBaoXiangDayTime;
    case 12: return mShiXianDayTime;
    case 13: return mWanLinGuanDayTime;
    case 14: return mZhenMoTaDayTime;
    case 301: return maxFinishQuestNums;
    case 302: return sundry ? sundry->maxOpenBoxMu : 0;
    case 303: return sundry ? sundry->maxOpenBoxYin : 0;
    case 304: return sundry ? sundry->maxOpenBoxJin : 0;
    case 305: return ::Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetUpdateEnterLevelCount();
    case 306: return skills ? skills->maxUpgradeTime : 0;
    case 307: return mAllEquiptUpgradeTime;
    case 308: return mAllEquiptJingLianTime;
    case 309: return mAllEquiptXiLianTime;
    case 310: return player ? player->maxCutCoinMagic : 0;
    case 311: return skills ? skills->maxAllKillNum : 0;
    // The current chapter is still in progress, so one less is complete: chapter 4 gives 3. An
    // unknown chapter is 0, and the floor stops it from becoming -1.
    case 312: return std::max(CurrentSection() - 1, 0);
    case 313: return bag ? bag->maxGetOrangeEquipt : 0;
    case 314: return bag ? bag->maxDecompositionEquipment : 0;
    default: return 0;
  }
}

bool MainQuestEntity::GetIsCanUse_quest() { return UnlockTest::CheckForPlayer("Function_Missions", CanTip_rw); }

// Refreshes numbers and flags but moves nothing; the list getters do the sorting, using the flags
// left here.
void MainQuestEntity::SortonQuestList() {
  for (auto& quest : mAchievementList) {
    quest.GetFinishNum();
    quest.GetCanGetAward();
  }
  // The first pass handles ordinary quests, the second those with code 7. If three ordinary quests
  // are complete after the first pass, code 7 reads 3; in a single pass it could read old flags of
  // quests further down the list.
  for (bool countsQuests : {false, true}) {
    for (auto& quest : mDailyQuestList) {
      if ((quest.mCsvQuest.Finish == kCountsDailyQuests) != countsQuests) continue;
      quest.GetFinishNum();
      quest.GetCanGetAward();
    }
  }
}

namespace {

// Sorts by the stored flag, so a claimed quest stays among the complete ones. With 5 and 9
// complete and 2 open, the order is 5, 9, 2.
void SortQuests(std::vector<QuestInfo>& list) {
  std::stable_sort(list.begin(), list.end(), [](const QuestInfo& a, const QuestInfo& b) {
    const bool ca = a.CanGetAward == 1, cb = b.CanGetAward == 1;
    if (ca != cb) return ca;
    return a.mCsvQuest.questId < b.mCsvQuest.questId;
  });
}

}  // namespace

// Sorting moves the elements inside the member list, so a reference or index to a quest taken
// earlier may point at another quest after this call.
std::vector<QuestInfo>& MainQuestEntity::GetDailyQuestList() {
  SortQuests(mDailyQuestList);
  return mDailyQuestList;
}

std::vector<QuestInfo>& MainQuestEntity::GetAchievementQuestList() {
  SortQuests(mAchievementList);
  return mAchievementList;
}

std::vector<QuestInfo>& MainQuestEntity::GetQuestListByType(QuestType type) {
  if (type == QuestType::Daily) return GetDailyQuestList();
  if (type == QuestType::Achievement) return GetAchievementQuestList();
  // The caller gets a changeable reference, so anything put into the list earlier is removed
  // first.
  noQuests_.clear();
  return noQuests_;
}

int32_t MainQuestEntity::GetQuestFinishNum() const {
  int32_t count = 0;
  for (const auto& quest : mDailyQuestList)
    if (quest.CanGetAward > 0 && quest.mCsvQuest.Finish != kCountsDailyQuests) ++count;
  return count;
}

// The three tables follow the item type order, with helmet before chest armour. That differs from
// the field order in the class and from kGoalSlotTypes, so a new slot must be placed by its item
// type.
int32_t* MainQuestEntity::SlotCounter(int itemType, int kind) {
  int32_t* enhance[] = {&wuqi_qhNum, &toukui_qhNum, &yifu_qhNum, &hushou_qhNum, &jiezhi_qhNum, &xiezi_qhNum};
  int32_t* refine[] = {&wuqi_jlNum, &toukui_jlNum, &yifu_jlNum, &hushou_jlNum, &jiezhi_jlNum, &xiezi_jlNum};
  int32_t* reroll[] = {&wuqi_xlNum, &toukui_xlNum, &yifu_xlNum, &hushou_xlNum, &jiezhi_xlNum, &xiezi_xlNum};
  // Must come before the subtraction: a type below the first slot would turn into a huge index.
  if (!IsSlotType(itemType)) return nullptr;
  // Indexed by item type - 10: weapon, helmet, chest armour, belt, bracers, boots.
  const auto i = static_cast<size_t>(itemType - kFirstSlotType);
  return kind == 0 ? enhance[i] : kind == 1 ? refine[i] : reroll[i];
}

// Each call overwrites myTargetFinishNum, with 0 for an unknown code or a missing entity, so it
// holds the progress of the code asked last.
float MainQuestEntity::GetFinishNum(int type) {
  auto* lobby = Lobby();
  const SkillEntity* skills = lobby ? lobby->skillData() : nullptr;
  float value = 0;
  if (type == 400) {
    value = lobby && lobby->mainPlayer() ? static_cast<float>(lobby->mainPlayer()->lvPlayer) : 0.0f;
  } else if (type >= 401 && type <= 404) {
    if (skills) {
      const int32_t slots[] = {skills->skill_1, skills->skill_2, skills->skill_3, skills->skill_4};
      value = static_cast<float>(slots[type - 401]);
    }
  } else if (type == 405) {
    value = static_cast<float>(std::max(CurrentSection() - 1, 0));
  } else if (type == 406) {
    // Reads the front goal of myTargetList, with FinshNum2 as its chapter and FinshNum as its
    // level. For chapter 3, level 10: chapter 4 gives the full 10, level 6 of chapter 3 gives 5
    // because that level is not passed yet, and chapter 2 gives 0.
    const auto* current = UnlockTest::CurrentMainLine();
    if (!myTargetList.empty() && current) {
      const auto& goal = myTargetList.front();
      if (current->section > goal.FinshNum2) value = static_cast<float>(goal.FinshNum);
      else if (current->section == goal.FinshNum2) value = static_cast<float>(current->groupTower - 1);
    }
  } else if (type >= 407 && type <= 424) {
    // Three blocks of six codes: the quotient picks the counter kind, the remainder the slot. Code
    // 415 is 8 past 407, so kind 1 (refine) and row 2, item type 11, the helmet.
    const int kind = (type - 407) / 6;
    if (const int32_t* counter = SlotCounter(kGoalSlotTypes[(type - 407) % 6], kind))
      value = static_cast<float>(*counter);
  } else if (type == 425) {
    value = lobby && lobby->mainBag() ? static_cast<float>(lobby->mainBag()->maxDecompositionEquipment) : 0.0f;
  } else {
    switch (type) {
      case 426: value = static_cast<float>(juqiNum); break;
      case 427: value = static_cast<float>(zhuxianNum); break;
      case 428: value = static_cast<float>(kaibaoxiang_mu); break;
      case 429: value = static_cast<float>(kaibaoxiang_yin); break;
      case 430: value = static_cast<float>(kaibaoxiang_jin); break;
      case 431: value = static_cast<float>(shilianNum); break;
      case 432: value = static_cast<float>(gumuNum); break;
      case 433: value = static_cast<float>(wanlingguanNum); break;
      case 434: value = static_cast<float>(zhenmotaNum); break;
      case 435: value = static_cast<float>(kanshipin); break;
      case 436: value = static_cast<float>(fuzhouNum); break;
      default: break;
    }
  }
  myTargetFinishNum = value;
  return value;
}

void MainQuestEntity::ClearEntity(int type) {
  // The result is used without a null test, so the entries of kGoalSlotTypes must stay types that
  // SlotCounter accepts. Code 421 clears row 2, the helmet's re-rolls.
  if (type >= 419 && type <= 424) {
    *SlotCounter(kGoalSlotTypes[type - 419], 2) = 0;
    return;
  }
  switch (type) {
    case 426: juqiNum = 0; break;
    case 428: kaibaoxiang_mu = 0; break;
    case 429: kaibaoxiang_yin = 0; break;
    case 430: kaibaoxiang_jin = 0; break;
    case 431: shilianNum = 0; break;
    case 432: gumuNum = 0; break;
    case 433: wanlingguanNum = 0; break;
    case 434: zhenmotaNum = 0; break;
    case 435: kanshipin = 0; break;
    default: break;
  }
}

void MainQuestEntity::GoView(int type) {
  namespace E = Framework::Events;
  if (type >= 407 && type <= 424) {
    // Same order as the counter kinds: 407 to 412 enhance, 413 to 418 refine, 419 to 424 re-roll.
    // Code 420 sets time_xilian and looks up the chest armour.
    bool* tab[] = {&time_qianghua, &time_jinglina, &time_xilian};
    *tab[(type - 407) / 6] = true;
    // Cleared first, so an empty slot does not leave the item of an earlier shortcut selected.
    mUIXiLianItem.reset();
    auto* lobby = Lobby();
    if (lobby && lobby->MainEquipment()) {
      if (const auto* worn = lobby->MainEquipment()->WornItem(kGoalSlotTypes[(type - 407) % 6]))
        mUIXiLianItem = *worn;
    }
    // Sent last, so whoever handles the event already finds the tab flag and the item set.
    Go(E::Go_Player);
    return;
  }
  // Codes 405, 406, 427, 435 and 436 send no event.
  switch (type) {
    case 400: Go(E::Go_Player); break;
    case 401: case 402: case 403: case 404: Go(E::Go_ShenFa); break;
    case 425: time_zhuangbei = true; Go(E::Go_Player); break;
    case 426: time_tiaoxi = true; Go(E::Go_ShenFa); break;
    case 428: case 429: case 430: Go(E::Go_BaoXiang); break;
    case 431: case 432: case 433: case 434: Go(E::Go_JiangHu); break;
    default: break;
  }
}

// The counters have different readers: mWatchPlayTime answers quest code 2, while kanshipin
// answers goal 435 and can be zeroed by ClearEntity without disturbing the others.
void MainQuestEntity::AddWatchPlayTime() {
  ++mWatchPlayTime;
  ++mWatchPlayNum;
  ++kanshipin;
}

// Five levels on a helmet add 5 to the totals behind codes 307 and 3 and to the helmet's own
// counter.
void MainQuestEntity::AddEquipUpgradeTime(int itemType, int32_t time) {
  mAllEquiptUpgradeTime += time;
  mEquiptUpgradeTime += time;
  if (int32_t* counter = SlotCounter(itemType, 0)) *counter += time;
}

// The slot's refine counters are declared with a start of 1, not 0, so three levels on a helmet
// still at 1 make goal 415 read 4.
void MainQuestEntity::AddEquipJingLianTime(int itemType, int32_t time) {
  mAllEquiptJingLianTime += time;
  mEquiptJingLianTime += time;
  if (int32_t* counter = SlotCounter(itemType, 1)) *counter += time;
}

// ClearEntity can zero the slot's counter, but the total behind code 309 keeps growing.
void MainQuestEntity::AddEquipXiLianTime(int itemType) {
  ++mAllEquiptXiLianTime;
  if (int32_t* counter = SlotCounter(itemType, 2)) ++*counter;
}

}  // namespace Game::Scripts::Entity
