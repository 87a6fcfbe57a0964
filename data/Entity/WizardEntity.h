#pragma once
// A fighter's battle unit: the attribute block of its unit row plus what the player's development
// adds, its current life, its skills with their cooldowns, the buffs on it, and the damage roll
// one unit applies to another. Every hit, tick and buff change is announced on the bus.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/Entity/Entity.h"
#include "data/Entity/WizardBuffEntity.h"
#include "data/Entity/WizardSkillEntity.h"
#include "data/EventArgs/WizardEventArgs.h"

namespace Game::Scripts::Entity {

// The uniform integer rolls of the damage roll, minInclusive to maxExclusive - 1.
class DamageRolls {
 public:
  virtual ~DamageRolls() = default;
  virtual int Range(int minInclusive, int maxExclusive) = 0;
};

class WizardEntity : public Entity {
 public:
  using HurtArgs = std::shared_ptr<Game::EventArgs::HurtEventArgs>;

  // The buffs on a unit keyed by the buff id as decimal text, walked in insertion order; a slot
  // freed by a removal is taken by the next insertion.
  class BuffTable {
   public:
    struct Slot {
      std::string key;
      std::shared_ptr<WizardBuffEntity> buff;  // empty: a free slot
    };
    WizardBuffEntity* Find(std::string_view key) const;
    std::size_t Count() const { return slots_.size() - free_.size(); }
    bool Empty() const { return Count() == 0; }
    // Live slots in order (skip the ones whose buff is empty).
    const std::vector<Slot>& Slots() const { return slots_; }

   private:
    friend class WizardEntity;
    void Insert(std::string key, std::shared_ptr<WizardBuffEntity> buff);
    std::shared_ptr<WizardBuffEntity> Erase(std::string_view key);
    void Clear() {
      slots_.clear();
      free_.clear();
    }
    std::vector<Slot> slots_;
    std::vector<std::size_t> free_;
  };

  WizardEntity() = default;
  // Copies carry their own skills and buffs, bound to the copy.
  WizardEntity(const WizardEntity& other);
  WizardEntity& operator=(const WizardEntity& other);
  WizardEntity(WizardEntity&& other) noexcept;
  WizardEntity& operator=(WizardEntity&& other) noexcept;
  ~WizardEntity() override = default;

  // Fields from the row, full life, a new battle id (also the block id), and one skill per id of
  // the row's list: the basic attacks (three when the row lists six or more, else one) ready at
  // once, the others cooling down. An id without a row is logged and skipped. A null row leaves an
  // empty unit that weighs nothing.
  void InitFromCsv(const Framework::DataConfig::CsvWizard* tWizard);
  // Keeps the basic attacks and replaces the other skills by fresh ones made from `skills`
  // (cooling down). Null rows are skipped.
  void UpdateSkillList(const std::vector<const Framework::DataConfig::CsvSkill*>& skills);
  const std::vector<std::shared_ptr<WizardSkillEntity>>& GetWizardSkillEntities() const { return listWizardSkill; }

  void UpdateSkillCd(float deltaTime);
  void UpdateBuffCd(float deltaTime);
  // The smallest first shape value over all skills (an enemy's reach); 10^8 without skills.
  float GetMinSkillDistance() const;
  // Skill 0 when it may be tapped now; null when not (or when the unit has no skills).
  WizardSkillEntity* GetCanUseSkill();
  // The automatic choice: from the last skill down, the first ready one; null when none is.
  WizardSkillEntity* GetLastSkillCanUseNow();

  bool HasBuff(std::string_view key) const { return dicBuff.Find(key) != nullptr; }
  WizardBuffEntity* GetBuff(std::string_view key) const { return dicBuff.Find(key); }
  void ResetBuff(std::string_view key);
  // Lays `tE` under `key`, or restarts the timers of the buff already there (then `tE` is
  // dropped, nothing is added again and nothing is sent).
  void AddBuffByEntity(const std::string& key, std::shared_ptr<WizardBuffEntity> tE);
  // Takes the buff under `key` off; false (and an error in the log) when there is none.
  bool RemoveBuff(std::string_view key);
  // A stun lies on the unit: a buff of the stun kind, or one marked `vertigo`.
  bool HasVertigoBuff() const;
  // The first buff, in table order, with a shield pool left.
  WizardBuffEntity* GetBuffIsAttackLearn() const;

  HurtArgs BeAttack(WizardEntity* sE, const Framework::DataConfig::CsvSkill* nSkill) {
    return AttackExecute(sE, this, nSkill);
  }
  // The damage roll of `sE` on `tE` with skill row `nSkill`, with the engine's random source or
  // with `rolls`. Null, and nothing sent, when any of the three is missing.
  static HurtArgs AttackExecute(WizardEntity* sE, WizardEntity* tE, const Framework::DataConfig::CsvSkill* nSkill);
  static HurtArgs AttackExecute(WizardEntity* sE, WizardEntity* tE, const Framework::DataConfig::CsvSkill* nSkill,
                                DamageRolls& rolls);

  int32_t HpNow() const { return hpNow_; }
  void SetHpNow(int32_t hp) { hpNow_ = hp; }
  void ClearHpValue() { hpNow_ = 0; }
  void ResetHpValue() { hpNow_ = hpTop; }
  // Ends the buffs (no events, no stats taken back) and the skills; drops the expiry callbacks.
  void DestroyWizardEntity();

  // The handlers every skill and buff of the unit is bound to.
  void OnCdUpdater(float cdNow, float cdTotal, WizardSkillEntity& skill);
  void OnSkillCdOver(WizardSkillEntity& skill);
  void OnBuffCdOver(WizardBuffEntity& buff);
  void OnJumpHurt(WizardBuffEntity& buff);
  void OnJumpTime(WizardBuffEntity& buff);

  int32_t wizardId = 0;
  int32_t modelSize = 0;
  std::vector<int> stateEffect;
  std::string name;
  std::string resName;
  std::string iconName;
  std::vector<int> skillList;
  int32_t expNum = 0;
  int32_t goldNum = 0;
  int32_t dorpId = 0;  // the row's column of this name is a list; nothing reads it
  int32_t WizardEntityId = 0;
  std::function<void()> OnWizardDead;
  std::function<void(WizardBuffEntity&)> OnCdOverFormBuff;
  std::function<void(WizardSkillEntity&)> OnCdOverFormSkill;
  std::function<void(float, float, WizardSkillEntity&)> OnCdUpdaterFormSkill;
  BuffTable dicBuff;
  // Shared so that a skill named by a payload or a button outlives its removal from the list.
  std::vector<std::shared_ptr<WizardSkillEntity>> listWizardSkill;

 private:
  // The number of basic attacks the unit keeps ready: three for a row of six or more skills.
  int BasicAttackCount() const { return skillList.size() >= 6 ? 3 : 1; }
  void BindSkill(WizardSkillEntity& skill);
  void Rebind();
  void CopyBuffsFrom(const WizardEntity& other);

  int32_t hpNow_ = 0;
  std::vector<std::shared_ptr<WizardBuffEntity>> buffWalk_;  // the timer step's snapshot, reused
  bool walkingBuffs_ = false;
};

}  // namespace Game::Scripts::Entity
