/*
 * Runs a battle unit: it builds skills and attributes from a row, steps cooldowns and buffs, and
 * works out what one unit's attack does to another. Skills and buffs call back into their unit
 * through a captured address or carrier_, so a copy or move must end in Rebind. Laying a buff
 * changes the unit's attributes and RemoveBuff undoes it, while AttackExecute reads those
 * attributes, drains a shield or lowers life, and reports the result on the bus. Buff handlers may
 * change the table during a step, so the step walks a snapshot.
 */
#include "data/Entity/WizardEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "data/DataConfig/DataManager.h"
#include "data/Entity/BattleIds.h"
#include "data/Events.h"
#include "engine/core/Engine.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

using Framework::DataConfig::CsvSkill;
using Framework::Utilities::Logger;
using Game::EventArgs::HurtEventArgs;
using Game::Define::HurtType;

constexpr float kNoReach = 100000000.0f;  // 10^8: a unit without skills reaches everywhere

// The 32-bit wrap of the rules' integer arithmetic, written out: signed overflow is undefined.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The payloads of "Wizard_Hurt", reused once the bus and every listener have let go of them, so a
// battle's hits allocate nothing once the pool has grown to the hits in flight.
class HurtArgsPool {
 public:
  static constexpr std::size_t kMaxPooled = 512;
  WizardEntity::HurtArgs Acquire() {
    const std::size_t n = pool_.size();
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t at = (cursor_ + i) % n;
      // The search goes round from the cursor, just past the payload last handed out: with four
      // payloads and the cursor at 3 it tries 3, 0, 1, 2. A use count of 1 means that only the
      // pool still holds the payload, so it can be wiped and reused.
      if (pool_[at].use_count() == 1) {
        cursor_ = (at + 1) % n;
        *pool_[at] = HurtEventArgs();
        return pool_[at];
      }
    }
    auto made = std::make_shared<HurtEventArgs>();
    // Once the pool is full a payload is still made, but it is not kept and dies with its last
    // holder.
    if (n < kMaxPooled) pool_.push_back(made);
    return made;
  }

 private:
  std::vector<WizardEntity::HurtArgs> pool_;
  std::size_t cursor_ = 0;
};

WizardEntity::HurtArgs NewHurtArgs() {
  // The pool belongs to the current engine; without an engine each payload is allocated on its
  // own.
  if (engine::Engine* eng = engine::Engine::Current()) return eng->GetOrAdd<HurtArgsPool>().Acquire();
  return std::make_shared<HurtEventArgs>();
}

class EngineRolls final : public DamageRolls {
 public:
  int Range(int minInclusive, int maxExclusive) override {
    engine::Engine* eng = engine::Engine::Current();
    // Without an engine every roll gives its lowest value: 1 for the chances and 90 for the damage
    // spread.
    return eng ? eng->random().Range(minInclusive, maxExclusive) : minInclusive;
  }
};

Framework::Manager::EventManager* Bus() { return Framework::Manager::EventManager::Instance(); }

void SendHurt(const WizardEntity::HurtArgs& args) {
  if (auto* bus = Bus()) bus->DispatchEvent(Framework::Events::Wizard_Hurt, args);
}

}  // namespace

// --- buff table -------------------------------------------------------------------------------

WizardBuffEntity* WizardEntity::BuffTable::Find(std::string_view key) const {
  // The buff test comes first because a freed slot has an empty key, which would otherwise match a
  // search for an empty key.
  for (const Slot& s : slots_)
    if (s.buff && s.key == key) return s.buff.get();
  return nullptr;
}

void WizardEntity::BuffTable::Insert(std::string key, std::shared_ptr<WizardBuffEntity> buff) {
  // The slot freed last is taken first: after slots 1 and 2 are freed in that order, the next buff
  // goes into 2. Table order can therefore differ from the order of laying, and it decides which
  // shield takes a hit.
  if (!free_.empty()) {
    Slot& s = slots_[free_.back()];
    free_.pop_back();
    s.key = std::move(key);
    s.buff = std::move(buff);
    return;
  }
  slots_.push_back({std::move(key), std::move(buff)});
}

std::shared_ptr<WizardBuffEntity> WizardEntity::BuffTable::Erase(std::string_view key) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.buff || s.key != key) continue;
    // The slot stays in the vector, so the indices in free_ and the places of the other buffs
    // remain valid. The buff itself goes to the caller, who still needs its values to undo it.
    std::shared_ptr<WizardBuffEntity> out = std::move(s.buff);
    s.buff.reset();
    s.key.clear();
    free_.push_back(i);
    return out;
  }
  return nullptr;
}

// --- copies -----------------------------------------------------------------------------------

WizardEntity::WizardEntity(const WizardEntity& other) : Entity(other) { *this = other; }

WizardEntity& WizardEntity::operator=(const WizardEntity& other) {
  // Without this test, assigning a unit to itself would clear its skills and buffs before they
  // could be copied.
  if (this == &other) return *this;
  Entity::operator=(other);
  wizardId = other.wizardId;
  modelSize = other.modelSize;
  stateEffect = other.stateEffect;
  name = other.name;
  resName = other.resName;
  iconName = other.iconName;
  skillList = other.skillList;
  expNum = other.expNum;
  goldNum = other.goldNum;
  dorpId = other.dorpId;
  // The copy keeps the battle id, so events of both units carry the same one until InitFromCsv
  // deals a new id.
  WizardEntityId = other.WizardEntityId;
  // The unit's callbacks are copied as they stand: whatever they captured, they still refer to it.
  // Only the bindings of skills and buffs are turned to the copy.
  OnWizardDead = other.OnWizardDead;
  OnCdOverFormBuff = other.OnCdOverFormBuff;
  OnCdOverFormSkill = other.OnCdOverFormSkill;
  OnCdUpdaterFormSkill = other.OnCdUpdaterFormSkill;
  hpNow_ = other.hpNow_;
  listWizardSkill.clear();
  for (const auto& s : other.listWizardSkill) listWizardSkill.push_back(std::make_shared<WizardSkillEntity>(*s));
  CopyBuffsFrom(other);
  // Must come after both lists are filled: until then the copied skills and buffs still point at
  // the other unit.
  Rebind();
  return *this;
}

WizardEntity::WizardEntity(WizardEntity&& other) noexcept : Entity(other) { *this = std::move(other); }

WizardEntity& WizardEntity::operator=(WizardEntity&& other) noexcept {
  if (this == &other) return *this;
  Entity::operator=(other);
  wizardId = other.wizardId;
  modelSize = other.modelSize;
  stateEffect = std::move(other.stateEffect);
  name = std::move(other.name);
  resName = std::move(other.resName);
  iconName = std::move(other.iconName);
  skillList = std::move(other.skillList);
  expNum = other.expNum;
  goldNum = other.goldNum;
  dorpId = other.dorpId;
  WizardEntityId = other.WizardEntityId;
  OnWizardDead = std::move(other.OnWizardDead);
  OnCdOverFormBuff = std::move(other.OnCdOverFormBuff);
  OnCdOverFormSkill = std::move(other.OnCdOverFormSkill);
  OnCdUpdaterFormSkill = std::move(other.OnCdUpdaterFormSkill);
  hpNow_ = other.hpNow_;
  listWizardSkill = std::move(other.listWizardSkill);
  dicBuff = std::move(other.dicBuff);
  other.listWizardSkill.clear();
  other.dicBuff.Clear();
  // The moved skills captured the old unit's address and the moved buffs name it as carrier, so
  // without this their callbacks would reach the emptied unit.
  Rebind();
  return *this;
}

void WizardEntity::CopyBuffsFrom(const WizardEntity& other) {
  dicBuff.Clear();
  // The free list holds slot indices, so the empty slots are copied along with the live ones to
  // keep every position the same.
  dicBuff.free_ = other.dicBuff.free_;
  for (const auto& s : other.dicBuff.slots_)
    dicBuff.slots_.push_back({s.key, s.buff ? std::make_shared<WizardBuffEntity>(*s.buff) : nullptr});
}

void WizardEntity::BindSkill(WizardSkillEntity& skill) {
  // Captures the bare address of the unit, so a bound skill must not report to a unit that has
  // moved or gone.
  skill.OnCdUpdater = [this](float cdNow, float cdTotal, WizardSkillEntity& s) { OnCdUpdater(cdNow, cdTotal, s); };
  skill.OnCdOver = [this](WizardSkillEntity& s) { OnSkillCdOver(s); };
}

void WizardEntity::Rebind() {
  for (auto& s : listWizardSkill)
    if (s->OnCdOver || s->OnCdUpdater) BindSkill(*s);  // destroyed skills stay unbound
  for (auto& slot : dicBuff.slots_)
    if (slot.buff) slot.buff->carrier_ = this;
}

// --- filling ----------------------------------------------------------------------------------

void WizardEntity::InitFromCsv(const Framework::DataConfig::CsvWizard* tWizard) {
  if (tWizard) {
    InitFromJSON(tWizard->ToString());
    wizardId = tWizard->wizardId;
    modelSize = tWizard->modelSize;
    stateEffect = tWizard->stateEffect;
    name = tWizard->name;
    resName = tWizard->resName;
    iconName = tWizard->iconName;
    skillList = tWizard->skillList;
    expNum = tWizard->expNum;
    goldNum = tWizard->goldNum;
  }
  // Life is a copy of hpTop taken here; a later change of hpTop does not alter it until
  // ResetHpValue is called.
  hpNow_ = hpTop;
  WizardEntityId = BattleIds::NewWizardEntityId();
  entityId = WizardEntityId;
  listWizardSkill.clear();
  if (!tWizard) return;
  const auto* tables = Framework::DataConfig::DataManager::Instance();
  // Depends on the size of skillList, so it is read after the row's list has been copied.
  const int ready = BasicAttackCount();
  for (std::size_t i = 0; i < skillList.size(); ++i) {
    const CsvSkill* row = tables ? tables->GetSkillById(skillList[i]) : nullptr;
    if (!row) {
      Logger::Error("unit " + std::to_string(wizardId) + ": skill " + std::to_string(skillList[i]) +
                    " has no row; the unit fights without it");
      continue;
    }
    auto skill = std::make_shared<WizardSkillEntity>();
    skill->InitFromCsv(row);
    // The position in the row's list counts, not the number of skills built: with six ids,
    // positions 0 to 2 are ready, and if the id at 1 has no row only two skills start ready.
    if (static_cast<int>(i) < ready) skill->cdNow = 0;
    BindSkill(*skill);
    listWizardSkill.push_back(std::move(skill));
  }
}

void WizardEntity::UpdateSkillList(const std::vector<const CsvSkill*>& skills) {
  // The count comes from the unit's own skillList, which this method leaves alone, so repeated
  // calls keep the same number. With six ids the skills from index 3 on are replaced.
  const std::size_t keep = static_cast<std::size_t>(BasicAttackCount());
  while (listWizardSkill.size() > keep) {
    // Others may share the skill, so erasing it from the list would not end it; it is destroyed
    // first.
    listWizardSkill[keep]->Destroy();
    listWizardSkill.erase(listWizardSkill.begin() + static_cast<std::ptrdiff_t>(keep));
  }
  for (const CsvSkill* row : skills) {
    if (!row) continue;
    auto skill = std::make_shared<WizardSkillEntity>();
    skill->InitFromCsv(row);
    BindSkill(*skill);
    listWizardSkill.push_back(std::move(skill));
  }
}

// --- skills -----------------------------------------------------------------------------------

void WizardEntity::UpdateSkillCd(float deltaTime) {
  // Walked by index with the size read anew each turn, because a cooldown callback may change the
  // list and would invalidate iterators.
  for (std::size_t i = 0; i < listWizardSkill.size(); ++i) listWizardSkill[i]->CdSkillGo(deltaTime);
}

float WizardEntity::GetMinSkillDistance() const {
  float reach = kNoReach;
  // Skills without shape values are passed over, so a unit that has only such skills also gets
  // kNoReach.
  for (const auto& s : listWizardSkill)
    if (!s->typeSkillProp.empty()) reach = std::min(reach, static_cast<float>(s->typeSkillProp[0]));
  return reach;
}

WizardSkillEntity* WizardEntity::GetCanUseSkill() {
  if (listWizardSkill.empty()) return nullptr;
  WizardSkillEntity* first = listWizardSkill[0].get();
  return first->IsReadyForTap() ? first : nullptr;
}

WizardSkillEntity* WizardEntity::GetLastSkillCanUseNow() {
  // The test reads i before lowering it, so the body sees size - 1 down to 0 and the unsigned
  // index stops without wrapping. With skills 0 and 4 ready, 4 is chosen, which leaves the basic
  // attacks at the front for last.
  for (std::size_t i = listWizardSkill.size(); i-- > 0;)
    if (listWizardSkill[i]->IsReadyForAuto()) return listWizardSkill[i].get();
  return nullptr;
}

void WizardEntity::OnCdUpdater(float cdNow, float cdTotal, WizardSkillEntity& skill) {
  if (OnCdUpdaterFormSkill) OnCdUpdaterFormSkill(cdNow, cdTotal, skill);
}

void WizardEntity::OnSkillCdOver(WizardSkillEntity& skill) {
  if (OnCdOverFormSkill) OnCdOverFormSkill(skill);
}

// --- buffs ------------------------------------------------------------------------------------

void WizardEntity::UpdateBuffCd(float deltaTime) {
  if (dicBuff.Empty()) return;
  // A snapshot: expiry takes buffs off the table during the walk. The reused one serves the
  // outermost step; a step started from a handler of this one walks a snapshot of its own.
  std::vector<std::shared_ptr<WizardBuffEntity>> nested;
  auto& walk = walkingBuffs_ ? nested : buffWalk_;
  // Noted before the flag is set, so that only the outermost step clears it again.
  const bool outer = !walkingBuffs_;
  walkingBuffs_ = true;
  walk.clear();
  for (const auto& s : dicBuff.slots_)
    if (s.buff) walk.push_back(s.buff);
  for (const auto& buff : walk) {
    // The tick goes before the duration, so a buff whose tick and end fall in the same step still
    // ticks once. The snapshot keeps a buff alive even if a handler has taken it off the table
    // meanwhile; its carrier is then null and the unit is not touched.
    buff->JumpBuff(deltaTime);
    buff->CdBuffGo(deltaTime);
  }
  walk.clear();
  if (outer) walkingBuffs_ = false;
}

// The argument is not used: one call takes off the first buff in table order whose time is below
// 0, and no other. A handler in the buff's OnCdOver runs earlier, so if it restarts the timer with
// Reset, that buff is not found here and stays.
void WizardEntity::OnBuffCdOver(WizardBuffEntity&) {
  for (const auto& s : dicBuff.slots_) {
    if (!s.buff || !(s.buff->cdNow < 0)) continue;
    std::shared_ptr<WizardBuffEntity> expired = s.buff;
    // A copy, because RemoveBuff takes a view and Erase clears the slot's string while the view is
    // still needed for the log.
    const std::string key = s.key;
    RemoveBuff(key);
    // Called after the removal, so the callback sees the unit without the buff and may lay one
    // under the same key. The loop ends right after, as its iterators may no longer hold.
    if (OnCdOverFormBuff) OnCdOverFormBuff(*expired);
    return;
  }
}

void WizardEntity::ResetBuff(std::string_view key) {
  if (WizardBuffEntity* buff = dicBuff.Find(key)) buff->Reset();
}

void WizardEntity::AddBuffByEntity(const std::string& key, std::shared_ptr<WizardBuffEntity> tE) {
  if (!tE) return;
  if (WizardBuffEntity* present = dicBuff.Find(key)) {
    present->Reset();
    return;
  }
  tE->buffKey = key;
  tE->ownerId = WizardEntityId;
  tE->carrier_ = this;
  // Hits lower the buff's attackLearn, so the full pool is noted here for RemoveBuff to give back.
  tE->laidAttackLearn_ = tE->attackLearn;
  if (tE->typeBuff <= WizardBuffEntity::kStatMaxKind) AddEntityToAnother(tE.get(), this);
  // RemoveBuff must mirror this step. For a shield outside the stat kinds, a carrier at 50 with a
  // pool of 200 goes to -150 and returns to 50 on removal, even if hits have drained the pool.
  attackLearn = Wrap(static_cast<int64_t>(attackLearn) - tE->attackLearn);
  // Read before the move below, which leaves tE empty.
  const int32_t buffId = tE->buffId;
  dicBuff.Insert(key, std::move(tE));
  if (auto* bus = Bus())
    bus->DispatchEvent(Framework::Events::OnWizardAddBuff, Game::EventArgs::WizardAddBuffEventArgs(WizardEntityId, buffId));
}

bool WizardEntity::RemoveBuff(std::string_view key) {
  std::shared_ptr<WizardBuffEntity> buff = dicBuff.Erase(key);
  if (!buff) {
    Logger::Error("unit " + std::to_string(WizardEntityId) + ": no buff \"" + std::string(key) + "\" to remove");
    return false;
  }
  int32_t restore = buff->attackLearn;
  if (buff->typeBuff <= WizardBuffEntity::kStatMaxKind) {
    CutEntityToAnother(buff.get(), this);
  } else {
    // A shield of the other kinds gives back all it took when laid, not only what is left: a
    // buff that has ended must not keep lowering the carrier's absorption.
    restore = buff->laidAttackLearn_;
  }
  attackLearn = Wrap(static_cast<int64_t>(attackLearn) + restore);
  // A snapshot or another holder may keep the buff after this; with no carrier its ticks and
  // expiry can no longer reach the unit.
  buff->carrier_ = nullptr;
  if (Logger::IsDebug) Logger::Info("删除Buff=>" + std::string(key) + "  " + std::to_string(buff->ownerId));
  if (auto* bus = Bus())
    bus->DispatchEvent(Framework::Events::OnWizardRemoveBuff,
                       Game::EventArgs::WizardRemoveBuffEventArgs(buff->ownerId, buff->buffId));
  return true;
}

bool WizardEntity::HasVertigoBuff() const {
  for (const auto& s : dicBuff.slots_)
    if (s.buff && (s.buff->vertigo > 0 || s.buff->typeBuff == WizardBuffEntity::kStun)) return true;
  return false;
}

WizardBuffEntity* WizardEntity::GetBuffIsAttackLearn() const {
  // A pool must be above 0 to count: a buff drained to exactly 0 may still lie on the unit but no
  // longer shields it.
  for (const auto& s : dicBuff.slots_)
    if (s.buff && s.buff->attackLearn > 0) return s.buff.get();
  return nullptr;
}

void WizardEntity::OnJumpHurt(WizardBuffEntity& buff) {
  HurtArgs args = NewHurtArgs();
  // Here the row id fields also carry the battle id, unlike in AttackExecute, and SkillId below
  // holds the buff's id. Listeners must go by HurtType before they look either up.
  args->SourceWizardId = args->TargetWizardId = WizardEntityId;
  args->SourceWizardEntityId = args->TargetWizardEntityId = WizardEntityId;
  args->SkillId = buff.buffId;
  args->HurtType = HurtType::BuffHurt;
  args->Number = Wrap(static_cast<int64_t>(buff.attackPhys) + buff.attackIce + buff.attackFir + buff.attackRay);
  SendHurt(args);
}

void WizardEntity::OnJumpTime(WizardBuffEntity& buff) {
  if (buff.typeBuff != WizardBuffEntity::kHealOverTime) return;
  int32_t amount = buff.regrowth;
  if (buff.CalcType != 1) {
    // A regrowth of 500 on an hpTop of 2000 gives 500 / 10000 * 2000 = 100.
    const float exact = static_cast<float>(buff.regrowth) / 10000.0f * static_cast<float>(hpTop);
    // Rounded half to even (the default rounding mode), kept within 32 bits.
    const float rounded = std::nearbyint(exact);
    // 2147483520 is the largest float below 2^31. The limits are tested first because converting a
    // float outside the 32-bit range is undefined.
    amount = rounded >= 2147483520.0f    ? std::numeric_limits<int32_t>::max()
             : rounded <= -2147483648.0f ? std::numeric_limits<int32_t>::min()
                                         : static_cast<int32_t>(rounded);
  }
  HurtArgs args = NewHurtArgs();
  args->SourceWizardId = args->TargetWizardId = WizardEntityId;
  args->SourceWizardEntityId = args->TargetWizardEntityId = WizardEntityId;
  args->SkillId = buff.buffId;
  args->HurtType = HurtType::HpRestore;
  args->Number = amount;
  // Life stops at hpTop, but the event carries the whole amount: at 95 of 100 a heal of 20 leaves
  // 100 and reports 20.
  hpNow_ = static_cast<int32_t>(std::min<int64_t>(hpTop, static_cast<int64_t>(hpNow_) + amount));
  SendHurt(args);
}

void WizardEntity::DestroyWizardEntity() {
  // Others may still hold these buffs, for example a timer step in progress, so they are cut loose
  // before the table is emptied.
  for (const auto& s : dicBuff.slots_)
    if (s.buff) s.buff->carrier_ = nullptr;
  dicBuff.Clear();
  for (auto& s : listWizardSkill) s->Destroy();
  listWizardSkill.clear();
  OnCdOverFormBuff = nullptr;
  OnCdOverFormSkill = nullptr;
}

// --- the damage roll --------------------------------------------------------------------------

WizardEntity::HurtArgs WizardEntity::AttackExecute(WizardEntity* sE, WizardEntity* tE, const CsvSkill* nSkill) {
  EngineRolls rolls;
  return AttackExecute(sE, tE, nSkill, rolls);
}

// The order of rolls is part of the contract for anyone who supplies them: dodge, triple, double
// only if no triple came, then the damage spread only if the raw damage is at least 1. A dodge
// ends the sequence after the first.
WizardEntity::HurtArgs WizardEntity::AttackExecute(WizardEntity* sE, WizardEntity* tE, const CsvSkill* nSkill,
                                                   DamageRolls& rolls) {
  if (!sE || !tE || !nSkill) return nullptr;
  HurtArgs args = NewHurtArgs();
  args->SourceWizardId = sE->wizardId;
  args->TargetWizardId = tE->wizardId;
  args->SourceWizardEntityId = sE->WizardEntityId;
  args->TargetWizardEntityId = tE->WizardEntityId;
  args->SkillId = nSkill->skillId;
  args->HurtType = HurtType::Attack;
  // A dodge is sent with this number unchanged, while a shielded hit uses the same HurtType with
  // the real damage.
  args->Number = 1;

  // Dodge.
  if (rolls.Range(1, 10000) < tE->defenSuccess) {
    args->HurtType = HurtType::AttackIgnore;
    SendHurt(args);
    return args;
  }

  // Multiple hit: a triple first, a double only when no triple came.
  int hits = 1;
  // The roll gives 1 to 9999 and must be strictly below the chance: 2000 succeeds on 1 to 1999,
  // about 20%, and a chance of 1 or less never does. With attackTwo at 3000, a double then comes
  // in about 80% * 30% = 24% of the attacks that land.
  if (rolls.Range(1, 10000) < sE->attackThree) {
    hits = 3;
    args->HurtType = HurtType::Attack3;
  } else if (rolls.Range(1, 10000) < sE->attackTwo) {
    hits = 2;
    args->HurtType = HurtType::Attack2;
  }

  // Raw damage: the last element the skill carries decides; single precision, step by step.
  struct Element {
    int32_t skill, attack, defen;
  };
  // The order of these rows is a rule of the damage: a later element overwrites an earlier one, so
  // a skill with both attackPhys and attackIce is computed from ice alone.
  const Element elements[] = {
      {nSkill->attackPhys, sE->attackPhys, tE->defenPhys},
      {nSkill->attackFir, sE->attackFir, tE->defenFir},
      {nSkill->attackIce, sE->attackIce, tE->defenIce},
      {nSkill->attackRay, sE->attackRay, tE->defenRay},
  };
  float x = 1.0f;
  for (const Element& e : elements) {
    if (e.skill < 1) continue;
    // Integer division counts whole ten-thousands only: attackMore 20000 against attackIgnore
    // 10000 gives 2 + 1 - 1 = 2, while values from 0 to 9999 change nothing. A triple hit with
    // attack 300 then gives 3 * 300 * 2 = 1800.
    const int64_t factor = static_cast<int64_t>(sE->attackMore / 10000) + 1 - tE->attackIgnore / 10000;
    const int32_t a = Wrap(static_cast<int64_t>(Wrap(static_cast<int64_t>(hits) * e.attack)) * factor);
    // At defenIgnore 10000 the factor is 0 and the defence drops out; from 0 to 9999 it counts in
    // full.
    const int32_t d = Wrap((1 - static_cast<int64_t>(sE->defenIgnore / 10000)) * e.defen);
    float v = static_cast<float>(a);
    // Half the defence is taken off. With 1800 from above, defence 400, attackHpMore 50,
    // attackLearn 30 and a skill value of 100, the result is 1800 - 200 + 50 - 30 + 100 = 1720.
    const float defence = static_cast<float>(d) * -0.5f;
    v = v + defence;
    v = v + static_cast<float>(sE->attackHpMore);
    v = v - static_cast<float>(tE->attackLearn);
    v = v + static_cast<float>(e.skill);
    x = v;
  }

  int32_t damage = 1;
  if (!(x < 1.0f)) {
    // The spread is 90 to 99 percent, the upper bound being exclusive: 1720 with a roll of 95
    // gives 1634. Raw damage below 1 skips the roll and stays at 1.
    const float product = x * static_cast<float>(rolls.Range(90, 100));
    const double scaled = static_cast<double>(product) / 100.0;
    damage = scaled >= 2147483647.0 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(scaled);
  }

  // A shield takes the whole hit; what lies beyond its pool is lost.
  if (WizardBuffEntity* shield = tE->GetBuffIsAttackLearn()) {
    shield->attackLearn = Wrap(static_cast<int64_t>(shield->attackLearn) - damage);
    // A pool of 100 hit for 130 stands at -30. An ordinary shield is then set to 0, so that no
    // negative rest enters the removal, and taken off; a stun keeps its negative pool and goes on
    // stunning until its time ends. A hit of exactly 100 leaves 0 and does not remove the buff.
    if (shield->typeBuff != WizardBuffEntity::kStun && shield->attackLearn < 0) {
      shield->attackLearn = 0;
      const std::string key = shield->buffKey;
      // This may free the shield, so it must not be used after this call.
      tE->RemoveBuff(key);
    }
    args->HurtType = HurtType::AttackIgnore;
    args->Number = damage;
    SendHurt(args);
    return args;
  }

  // Taken before life is written, since afterwards a killing hit and a hit on a dead unit would
  // look the same.
  const bool wasAlive = tE->hpNow_ > 0;
  const int64_t left = static_cast<int64_t>(tE->hpNow_) - damage;
  tE->hpNow_ = left <= 0 ? 0 : static_cast<int32_t>(left);
  args->Number = damage;
  // Sent once the new life is stored, so listeners read the life after the hit, and before the
  // death callback. The event carries the full damage even beyond the life left. tE is read again
  // below, so a listener must not delete the unit.
  SendHurt(args);
  // One death per unit: hits on a unit already at 0 do not report it again.
  if (left <= 0 && wasAlive && tE->OnWizardDead) tE->OnWizardDead();
  return args;
}

}  // namespace Game::Scripts::Entity
