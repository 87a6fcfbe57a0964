/*
 * Checks loaded tables for content that a battle could not use, appending a problem for each
 * finding and changing no table. CheckBattleContent builds a short-lived BattleChecker, whose
 * passes share only the tables, two id indexes and the output list, so their order sets just the
 * order of the report. The skill pass asks the buff index whether a laid buff acts; the ratio pass
 * first adds up the strongest possible lead and then measures each enemy against it.
 * DropUnreadableSkills stands apart: it edits the skill table and logs what it removes.
 */
#include "data/DataConfig/BattleChecks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "data/Define/BattleDefine.h"
#include "framework/Utilities/Logger.h"

namespace Framework::DataConfig {
namespace {

using Game::Scripts::Game::Define::PropsNeeded;

// Kinds 0 up to this value are stat buffs, which work through their attribute fields.
constexpr int kStatKindMax = 2;
constexpr int kDamageOverTime = 3;
constexpr int kHealOverTime = 4;
constexpr int kStun = 5;
constexpr int kSelfShape = 7;

std::string Id(int id) { return std::to_string(id); }

// The twenty attributes less the two nothing in a battle reads (life steal, attack speed).
bool HasActingAttribute(const BasicAttribute& a) {
  // Any non-zero value counts, negative ones too, so a buff that lowers a stat also acts. A new
  // attribute has to be added to this list by hand, or a buff carrying only that one is reported
  // as idle.
  for (int v : {a.defenPhys, a.defenFir, a.defenIce, a.defenRay, a.attackIgnore, a.defenSuccess, a.hpTop,
                a.attackLearn, a.goldMore, a.attackPhys, a.attackFir, a.attackIce, a.attackRay, a.defenIgnore,
                a.attackTwo, a.attackThree, a.attackMore, a.attackHpMore})
    if (v != 0) return true;
  return false;
}

// One element of 1 or more is enough; zero and negative values do not count as an attack.
bool HasAttackValue(const BasicAttribute& a) {
  return a.attackPhys >= 1 || a.attackFir >= 1 || a.attackIce >= 1 || a.attackRay >= 1;
}

int MaxElementAttack(const BasicAttribute& a) { return std::max({a.attackPhys, a.attackFir, a.attackIce, a.attackRay}); }

class BattleChecker {
 public:
  // Keeps references and copies nothing, so the tables, the indexes and the output list must
  // outlive the checker.
  BattleChecker(const ConfigTables& t, const TableIndexes& ids, std::vector<ConfigProblem>& out)
      : t_(t), out_(out), skills_(ids.skills), buffs_(ids.buffs) {}

  void Run() {
    Stories();
    Buffs();
    Skills();
    EnemyReach();
    Ratios();
  }

 private:
  void Add(std::string table, std::string row, std::string field, std::string message) {
    out_.push_back({std::move(table), std::move(row), std::move(field), std::move(message)});
  }
  // Answers null for an id without a row, which callers must test before reading the buff.
  const CsvBuff* Buff(int id) const {
    auto it = buffs_.find(id);
    return it == buffs_.end() ? nullptr : it->second;
  }

  // The dialogue shows the lines whose groupID is the level's story and whose section is the
  // level's chapter; a line no level selects is never shown.
  void Stories() {
    std::map<std::pair<int, int>, int> lines;  // (groupID, section) -> count
    for (const CsvStory& s : t_.storyList) {
      ++lines[{s.groupID, s.section}];
      if (s.npcName.empty())
        Add("storyList", Id(s.storyID), "npcName", "speaker missing (\"player\" for the lead, \"zero\" for narration)");
    }
    // Filled while the levels are walked and read only afterwards: a line can be called unselected
    // only once every level has been seen.
    std::map<std::pair<int, int>, bool> selected;
    for (const CsvTower& r : t_.towerList) {
      for (int story : {r.startStory, r.endStory}) {
        // A value of 0 or below means the level has no story at this end.
        if (story <= 0) continue;
        selected[{story, r.section}] = true;
        if (lines.count({story, r.section}) == 0)
          Add("towerList", Id(r.towerId), story == r.startStory ? "startStory" : "endStory",
              "story " + Id(story) + " does not exist in chapter " + Id(r.section) + " (no line with groupID " +
                  Id(story) + " and section " + Id(r.section) + ")");
      }
    }
    // Both numbers must match. If a level of chapter 2 starts story 7, the lines with groupID 7
    // and section 2 are selected, while a line with groupID 7 and section 1 is reported here.
    for (const CsvStory& s : t_.storyList)
      if (!selected.count({s.groupID, s.section}))
        Add("storyList", Id(s.storyID), "groupID",
            "no level selects this line (groupID " + Id(s.groupID) + " in chapter " + Id(s.section) + ")");
  }

  void Buffs() {
    for (const CsvBuff& b : t_.buffList) {
      const std::string id = Id(b.buffId);
      // An unknown kind gets this one problem and skips the rest, since the rules below only make
      // sense for kinds 0 to 5.
      if (b.typeBuff < 0 || b.typeBuff > kStun) {
        Add("buffList", id, "typeBuff", "kind " + Id(b.typeBuff) + " is unknown to the buff effects (0 to 5)");
        continue;
      }
      if (b.cdBuff <= 0) Add("buffList", id, "cdBuff", "must be above 0, or the buff ends in its first step");
      if (b.typeBuff <= kStatKindMax && !HasActingAttribute(b))
        Add("buffList", id, "", "a stat buff needs an attribute the battle reads (attack speed and life steal are not)");
      if ((b.typeBuff == kDamageOverTime || b.typeBuff == kHealOverTime) && b.jumpTime <= 0)
        Add("buffList", id, "jumpTime", "a ticking buff needs a tick interval above 0");
      if (b.typeBuff == kHealOverTime && b.regrowth <= 0) Add("buffList", id, "regrowth", "a heal needs a share above 0");
    }
  }

  // Whether a buff changes its target's fight: stats, a stun, or a shield pool.
  bool BuffActsOnTarget(int buffId) const {
    // A missing buff counts as not acting. A positive attackLearn makes a buff of any kind act, so
    // a damage-over-time buff (kind 3) with attackLearn 50 passes, while one that only ticks does
    // not.
    const CsvBuff* b = Buff(buffId);
    if (!b) return false;
    return b->typeBuff == kStun || b->attackLearn > 0 || (b->typeBuff <= kStatKindMax && HasActingAttribute(*b));
  }

  void Skills() {
    for (const CsvSkill& r : t_.skillList) {
      const std::string id = Id(r.skillId);
      // Shapes outside 1 to 10 match no branch here; the range itself is checked in
      // ConfigValidator.cpp, as is whether a positive buffId exists.
      const int shape = r.typeSkill;
      if (shape == 6 || shape == 10) {
        Add("skillList", id, "typeSkill", "hit shape " + Id(shape) + " has no handler; the skill does nothing");
      } else if (shape == 8 || shape == 9) {
        if (!BuffActsOnTarget(r.buffId))
          Add("skillList", id, "typeSkill",
              "a continuity shape only lays its buff and deals no damage; its buff must act (a damage-over-time buff lowers no life)");
      } else if (shape == kSelfShape) {
        if (r.buffId <= 0) Add("skillList", id, "buffId", "a skill on the caster itself does nothing without a buff");
      } else if (shape >= 1 && shape <= 5 && !HasAttackValue(r) && !BuffActsOnTarget(r.buffId)) {
        Add("skillList", id, "attackPhys", "deals no damage (no attack value) and lays no buff that acts");
      }
    }
  }

  void EnemyReach() {
    for (const CsvWizard& w : t_.wizardList) {
      // Types 5 to 9 are the enemies; other rows are not held to a reach.
      if (w.type < 5 || w.type > 9) continue;
      // Stays -1 until a usable skill is found, so an enemy without one is not reported below.
      int reach = -1;
      for (int s : w.skillList) {
        auto it = skills_.find(s);
        // The empty test must come before the read of the first value. Skills that are missing or
        // have no values are passed over here.
        if (it == skills_.end() || it->second->typeSkillProp.empty()) continue;
        reach = reach < 0 ? it->second->typeSkillProp[0] : std::min(reach, it->second->typeSkillProp[0]);
      }
      // The shortest skill decides: with first values of 120 and 80 the reach is 80, below 85, and
      // the enemy is reported even though its other skill reaches further.
      if (reach >= 0 && reach < RatioBounds::kMinEnemyReach)
        Add("wizardList", Id(w.wizardId), "skillList",
            "reach " + Id(reach) + " lies inside the lead's trace ring (" + Id(RatioBounds::kMinEnemyReach) +
                "); the enemy could never strike");
    }
  }

  // The best value of `attr` the late-game lead can wear, enhance, refine, learn and be born with.
  int64_t LeadTotal(int BasicAttribute::*attr) const {
    // An upper bound, not a real outfit: each part takes its own best row, whatever quality or
    // level the other parts have. The maxima start at 0, so negative values never lower the total.
    int64_t total = 0;
    for (int slot = 10; slot <= 15; ++slot) {
      int item = 0, enhance = 0, refine = 0;
      for (const CsvItem& r : t_.itemList)
        if (r.itemType == slot) item = std::max(item, r.*attr);
      for (const CsvEquipUp& r : t_.equipupList) {
        if (r.itemType != slot) continue;
        // Ids above 19999 are refine rows, the others enhance rows. The reference picks which of
        // the two maxima this row may raise.
        int& best = r.equipupId > 19999 ? refine : enhance;
        best = std::max(best, r.*attr);
      }
      // The first operand is widened so that the whole sum is done in 64 bits.
      total += static_cast<int64_t>(item) + enhance + refine;
    }
    // A lead belongs to one school, so the schools compete and only the strongest sum is added to
    // the equipment total.
    int64_t best = 0;
    for (int school = 1; school <= 4; ++school) {
      int64_t sum = 0;
      for (const CsvWizard& w : t_.wizardList)
        if (w.type == school) sum = std::max<int64_t>(sum, w.*attr);
      for (int slot = 1; slot <= 4; ++slot) {
        int top = 0;
        // The id holds school, slot and level: 12003 / 1000 is 12, which is school 1 and slot 2,
        // and 12003 % 1000 is 3. Ids ending in 000 are left out.
        for (const CsvSkill& s : t_.skillList)
          if (s.skillId / 1000 == school * 10 + slot && s.skillId % 1000 != 0) top = std::max(top, s.*attr);
        sum += top;
      }
      best = std::max(best, sum);
    }
    return total + best;
  }

  void Ratios() {
    // Without items or leads the totals would come out too low and set off the step checks below
    // for no reason of their own.
    if (t_.itemList.empty() || t_.wizardList.empty()) return;  // reported as missing tables
    const int64_t dodge = LeadTotal(&BasicAttribute::defenSuccess);
    const int64_t more = LeadTotal(&BasicAttribute::attackMore);
    const int64_t ignoreDefence = LeadTotal(&BasicAttribute::defenIgnore);
    const int64_t ignoreAttack = LeadTotal(&BasicAttribute::attackIgnore);
    const int64_t absorb = LeadTotal(&BasicAttribute::attackLearn);
    auto total = [](const char* what, int64_t v) { return std::string("the late-game lead's ") + what + " " + std::to_string(v); };
    if (dodge > RatioBounds::kMaxDefenSuccess)
      Add("equipupList", "", "defenSuccess", total("defenSuccess", dodge) + " exceeds " + Id(RatioBounds::kMaxDefenSuccess) + "; enemies would hardly ever hit");
    if (more < RatioBounds::kStep)
      Add("equipupList", "", "attackMore", total("attackMore", more) + " never reaches one step of " + Id(RatioBounds::kStep) + ", so it adds nothing");
    if (ignoreDefence < RatioBounds::kStep || ignoreDefence > RatioBounds::kMaxDefenIgnore)
      Add("equipupList", "", "defenIgnore", total("defenIgnore", ignoreDefence) + " must lie between " + Id(RatioBounds::kStep) + " and " + Id(RatioBounds::kMaxDefenIgnore));

    // Highest enemy level in the table; only enemies of this level are held to the absorption
    // limit.
    int topLevel = 0;
    for (const CsvWizard& w : t_.wizardList)
      if (w.type >= 5 && w.type <= 9) topLevel = std::max(topLevel, w.lv);
    for (const CsvWizard& w : t_.wizardList) {
      if (w.type < 5 || w.type > 9) continue;
      const std::string id = Id(w.wizardId);
      if (w.defenSuccess > RatioBounds::kMaxDefenSuccess)
        Add("wizardList", id, "defenSuccess", "above " + Id(RatioBounds::kMaxDefenSuccess) + "; the lead would hardly ever hit it");
      // The enemy's attack factor attackMore/10000 + 1 - attackIgnore/10000 must stay at least 1
      // against the late-game lead, and the lead's ignore-attack must take a step when it can.
      const int64_t factor = w.attackMore / RatioBounds::kStep + 1 - ignoreAttack / RatioBounds::kStep;
      // The divisions drop fractions, so 19999 counts as one step. An enemy with attackMore 10000
      // against an ignoreAttack of 20000 gets 1 + 1 - 2 = 0 and is reported; with 19999 it gets 1
      // and passes.
      if (factor < 1)
        Add("wizardList", id, "attackMore", "the late-game lead's attackIgnore " + std::to_string(ignoreAttack) + " cancels the whole attack of this enemy");
      else if (w.attackMore >= RatioBounds::kStep && ignoreAttack < RatioBounds::kStep)
        Add("wizardList", id, "attackMore", "the late-game lead's attackIgnore " + std::to_string(ignoreAttack) + " never reaches a step, so it takes nothing away");
      // The same sum seen from the lead's side: if the lead's attackMore totals 15000, the factor
      // before the enemy's share is 1 + 1 = 2, so an enemy attackIgnore of 20000 brings it to 0.
      if (w.attackIgnore / RatioBounds::kStep >= more / RatioBounds::kStep + 1)
        Add("wizardList", id, "attackIgnore", "cancels the whole attack of the late-game lead");
      if (w.lv == topLevel) {
        // The strongest single element times the attack factor. With an attack of 300 and
        // attackMore 10000 the part is 600; an absorption of 300 is exactly half and passes, 301
        // is reported. Multiplying both sides in the comparison keeps it free of rounding.
        const int64_t part = static_cast<int64_t>(MaxElementAttack(w)) * (w.attackMore / RatioBounds::kStep + 1);
        if (absorb * 100 > part * RatioBounds::kMaxAbsorbPercent)
          Add("wizardList", id, "attackPhys",
              "the late-game lead's attackLearn " + std::to_string(absorb) + " absorbs more than " +
                  Id(RatioBounds::kMaxAbsorbPercent) + "% of this top-tier enemy's attack " + std::to_string(part));
      }
    }
  }

  const ConfigTables& t_;
  std::vector<ConfigProblem>& out_;
  const RowIndex<CsvSkill>& skills_;
  const RowIndex<CsvBuff>& buffs_;
};

}  // namespace

void CheckBattleContent(const ConfigTables& t, const TableIndexes& ids, std::vector<ConfigProblem>& out) {
  BattleChecker(t, ids, out).Run();
}

std::size_t DropUnreadableSkills(ConfigTables& t) {
  const std::size_t before = t.skillList.size();
  // The other rows keep their order but move up, so pointers into skillList, and any index built
  // on them, must be made after this call. Rows with more values than needed stay.
  std::erase_if(t.skillList, [](const CsvSkill& r) {
    const std::size_t need = PropsNeeded(r.typeSkill);
    if (r.typeSkillProp.size() >= need) return false;
    Utilities::Logger::Error("skill " + std::to_string(r.skillId) + ": hit shape " + std::to_string(r.typeSkill) +
                             " reads " + std::to_string(need) + " values, the row has " +
                             std::to_string(r.typeSkillProp.size()) + "; the row is left out");
    return true;
  });
  return before - t.skillList.size();
}

}  // namespace Framework::DataConfig
