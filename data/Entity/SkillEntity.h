#pragma once
// The lead's skills in four schools and the idle income they produce, with the day's video counts.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"
#include "data/Entity/LeadSkillType.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Entity/SkillTypeInfo.h"

namespace Game::Scripts::Entity {

class SkillEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(SkillEntity)

  void registerByLocal() override;
  void initByLocal(const std::string& key) override;

  // The record of a school (null when the saved list lacks it).
  SkillTypeInfo* GetInfoByLeadSkillType(LeadSkillType type);
  SkillTypeInfo* GetCurrentSkillTypeInfo() { return GetInfoByLeadSkillType(MCurrentLeadSkillType); }
  void SetCurrentLeadSkillType(LeadSkillType skillType);

  // The current school's four current rows, slot order (null where a row is missing).
  std::vector<const Framework::DataConfig::CsvSkill*> GetCurrentActiveSkills() const;
  // One level for slot `skillIndex` (0 to 3) in every school; the caller has checked the price
  // and the level cap and taken the price. Counts the upgrade, stores the school's blocks again
  // and asks for the fight unit to be rebuilt.
  void UpgradeAllActiveSkill(int skillIndex);
  // The breakthrough of slot `index` is done, in all four schools.
  void SetSkillInfoNeedTupo(int index);
  void AddMaxUpgradeNum() { ++maxUpgradeTime; }

  // What the skill page's button does for a slot of the current school, and its price.
  enum class UpgradeState {
    Upgrade,           // affordable and below the player's level
    ShortOfMagic,      // below the player's level, cultivation short of the price
    AtPlayerLevel,     // a skill never passes the player's level
    BreakthroughWait,  // a breakthrough is due and its wait still runs (a video skips it)
    BreakthroughReady, // a breakthrough is due and its wait is over
    Top,               // no next level
    NoSlot,            // no such slot or row
  };
  struct UpgradeQuote {
    UpgradeState state = UpgradeState::NoSlot;
    int32_t price = 0;  // cultivation for the next level (0 when none)
  };
  UpgradeQuote GetUpgradeState(int skillIndex) const;
  // The paid upgrade of the skill page: when the slot is in state Upgrade, takes the price,
  // raises the slot in every school and counts it (maxSkillLv, today's upgrades of the quests).
  // Answers the state it found; nothing changes in any other.
  UpgradeState BuyUpgrade(int skillIndex);
  // Finishes a due breakthrough of a slot: free once its wait is over, at once with `video`.
  // False, and nothing changes, when none is due or the wait still runs without a video.
  bool FinishBreakthrough(int skillIndex, bool video);

  // Skill red dot: a slot of the current school whose level is not the player's, with a next
  // level whose price the player's cultivation covers. Stored in redTip_skill.
  bool GetReTip_skill();
  // Feature lock of the skill page ("Function_ShenFa"); the lock text goes into CanTip_sf.
  bool GetIsCanUse_sf();

  // Rewarded videos of the day. The fifth stamina video of a day also gives a golden key; a
  // double-income video adds one hour of double-income time.
  void AddPlayPowerTime();
  void AddPlayDoubleTime();
  void AddPlayDaZuoTime() { ++mPlayerDaZuoTime; }
  // "一" skill_1 "二" skill_2 "三" skill_3 "四" skill_4, for the statistics snapshot.
  std::string SillDataToString() const;

  // One interval's idle output of slot 1 to 4 (index 0 to 3) of the current school, doubled while
  // double-income time is left, credited to the player.
  void GetTimeEarnings_sk1() { PaySlot(0); }
  void GetTimeEarnings_sk2() { PaySlot(1); }
  void GetTimeEarnings_sk3() { PaySlot(2); }
  void GetTimeEarnings_sk4() { PaySlot(3); }
  // The idle output of `milliseconds` offline, with the player-level bonus; nothing is credited.
  // A negative span counts as none; amounts stop at the 32-bit maximum.
  SkillEarnings GetEanringsByTime(int64_t milliseconds) const;
  // Credits the idle output of `milliseconds` in the background (no level bonus).
  void GetEanringsByPauseTime(int64_t milliseconds);
  // The offline income offered when the game starts: the idle output of the time away since
  // mOfflineStartTime, at most eight hours (a stamp in the future counts as no time away).
  struct OfflineIncome {
    int64_t quotedAtMs = 0;  // UTC ms of the quote; the next time away counts from here
    int64_t spanMs = 0;      // 0 .. 8 h
    SkillEarnings earnings;  // magicNum and jadeNum for the span
  };
  static constexpr int64_t kOfflineIncomeCapMs = 8LL * 3600 * 1000;
  OfflineIncome QuoteOfflineIncome(int64_t nowMs) const;
  // Claims a quote: credits its amounts to the player (twice each after a rewarded video), takes
  // its span off the double-income time (floored at 0) and moves mOfflineStartTime to the quote's
  // moment (never back), then saves all of it in one transaction, so after a crash the span is
  // either paid and stamped or neither. Answers the amounts credited; `saved` tells whether the
  // transaction landed (when it did not, the next save writes it all together).
  SkillEarnings ClaimOfflineIncome(const OfflineIncome& income, bool doubled, bool* saved = nullptr);
  // Time away: every slot's breakthrough wait in every school shortened by `milliseconds`,
  // floored at 0. A negative span (clock set back) changes nothing.
  void CutOfflineTime(int32_t milliseconds);
  // Once a second: the breakthrough waits of slots whose current level is a multiple of 10, and
  // the double-income time, each -1000 ms, floored at 0.
  void OnTimerCut1000();

  // The skills the lead may use in battle. Slot 0 always; slot 1 to 3 once the previous slot's
  // upgrade count reaches the level of the skill its unlock rule ("Function_Skill2" to
  // "Function_Skill4", first value of param5) names. Null for a locked slot, a slot outside 0 to
  // 3, or a rule or row the configuration lacks.
  const Framework::DataConfig::CsvSkill* GetCanUse(int skillIndex) const;
  // The usable rows in slot order.
  std::vector<const Framework::DataConfig::CsvSkill*> GetCanUseList() const;
  // Enemies killed: today's and the lifetime count, each stopping at the 32-bit maximum.
  void AddMaxKillNum(int32_t num);

  LeadSkillType MCurrentLeadSkillType = LeadSkillType::JinZhan;
  std::vector<SkillTypeInfo> mSkillTypeInfo;
  int64_t mOfflineStartTime = 0;
  int32_t mPlayerPowerTime = 0;
  int32_t mPlayerDaZuoTime = 0;
  int32_t mPlayerDoubleTime = 0;
  int32_t mDoubleEarningsTime = 0;
  int32_t maxDayKillNum = 0;
  int32_t maxAllKillNum = 0;
  int32_t maxUpgradeTime = 0;
  int32_t maxSkillLv = 4;
  int32_t skill_1 = 1;
  int32_t skill_2 = 1;
  int32_t skill_3 = 1;
  int32_t skill_4 = 1;
  bool redTip_skill = false;
  std::string CanTip_sf;
  int32_t currentDay = 0;
  bool AutoMake = true;

 private:
  void StoreFightBlocks();
  void PaySlot(int index);
  // Jade and cultivation of `milliseconds` over the current school's four slots (the double
  // share included), before truncation.
  void SumEarnings(int64_t milliseconds, float& jade, float& magic) const;
};

}  // namespace Game::Scripts::Entity
