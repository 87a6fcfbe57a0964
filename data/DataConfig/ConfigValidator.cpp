/*
 * Finds mistakes in a configuration document and reports them all in one list instead of stopping
 * at the first. RunCheckConfig reads a file and hands its text to Check, which parses it and goes
 * on to CheckTables only when the shape is right. CheckTables builds the id indexes once, runs the
 * Checker here and then the battle, item and progress rules, all appending to the same list. The
 * Checker's passes do not depend on each other's results; where a row is missing, a pass reports
 * it or steps over it and carries on.
 */
#include "data/DataConfig/ConfigValidator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "data/DataConfig/BattleChecks.h"
#include "data/DataConfig/ItemChecks.h"
#include "data/DataConfig/ProgressChecks.h"
#include "data/DataConfig/RowIndex.h"
#include "data/DataConfig/RowSchema.h"
#include "data/Define/BattleDefine.h"

namespace Framework::DataConfig {
namespace {

// The highest lead level. The player level rows, the lead rows of each school, the chest bands and
// the equipment step chains must all reach it.
constexpr int kTopLevel = 200;
constexpr int kChapters = 10;
// Keys looked up in coefList, each of which must have a row. Those starting with Function_FuBen
// must also name a main-line level; see Coefs.
constexpr const char* kFunctionRules[] = {
    "Function_Skill2",  "Function_Skill3", "Function_Skill4",  "Function_Shop",
    "Function_LoginGame", "Function_Forge", "Function_Missions", "Function_Refine",
    "Function_Clear",   "Function_FuBen1", "Function_FuBen2",  "Function_FuBen3",
    "Function_FuBen4",  "Function_ShenFa", "Function_Role",    "Function_JiangHu"};
// Field names that EquipUps looks up in the row schema. A name the schema does not know makes the
// lookup answer null, which is dereferenced there, so each must match an int field of CsvEquipUp
// exactly.
constexpr const char* kAdditional[] = {"hpTop",       "defenIgnore", "goldMore",   "attackIgnore",
                                       "attackTwo",   "attackHpMore", "attackLearn", "attackMore",
                                       "attackSpeed", "hpGet",       "attackThree", "defenSuccess"};

// Smallest typeSkillProp length each hit shape reads, shared with the loader's rejection.
using Game::Scripts::Game::Define::PropsNeeded;


class Checker {
 public:
  // The other indexes come ready-made, but coefficients have text keys and are indexed here.
  // emplace keeps the first row of a repeated key. Tables, indexes and output list are held by
  // reference and must outlive the checker.
  Checker(const ConfigTables& t, const TableIndexes& ids, std::vector<ConfigProblem>& out)
      : t_(t), out_(out), items_(ids.items), wizards_(ids.wizards), skills_(ids.skills), towers_(ids.towers),
        drops_(ids.drops), buffs_(ids.buffs), equipups_(ids.equipups), quests_(ids.quests) {
    for (const CsvCoef& c : t.coefList) coefs_.emplace(c.coefId, &c);
  }

  void Run() {
    Tables();
    Levels();
    Items();
    Skills();
    Wizards();
    Drops();
    Towers();
    DungeonClocks();
    EquipUps();
    TiaoXi();
    Quests();
    Coefs();
  }

 private:
  void Add(std::string table, std::string row, std::string field, std::string message) {
    out_.push_back({std::move(table), std::move(row), std::move(field), std::move(message)});
  }
  static std::string Id(int id) { return std::to_string(id); }
  bool ItemExists(int id) const { return items_.count(id) != 0; }

  template <class Row>
  void Unique(const std::vector<Row>& rows) {
    // Keys are compared as text, so one routine serves number and text keys. Each further copy is
    // reported: three rows with one id give two problems.
    std::set<std::string> seen;
    for (const Row& r : rows) {
      std::string key = KeyText(r);
      if (!seen.insert(key).second)
        Add(RowSchema<Row>::kTable, key, RowSchema<Row>::kKey, "id repeated; only the first row is ever found");
    }
  }
  template <class Row>
  void NotEmpty(const std::vector<Row>& rows) {
    if (rows.empty()) Add(RowSchema<Row>::kTable, "", "", "table is missing or empty");
  }

  void Pairs(const char* table, const std::string& row, const char* field, const std::vector<int>& list,
             bool itemIds) {
    // An odd list is reported once and left, because the loop below reads two entries at a time
    // and would run past the end.
    if (list.size() % 2 != 0) {
      Add(table, row, field, "pair list has odd length " + std::to_string(list.size()));
      return;
    }
    // Callers whose first numbers are not item ids pass false and get only the length check; the
    // enemy lists of a level are looked into by TowerLists instead.
    if (!itemIds) return;
    for (std::size_t i = 0; i < list.size(); i += 2) {
      if (!ItemExists(list[i])) Add(table, row, field, "item " + Id(list[i]) + " does not exist");
      if (list[i + 1] <= 0) Add(table, row, field, "count of item " + Id(list[i]) + " must be above 0");
    }
  }

  // Runs first so that an empty table is named before the many follow-on problems it causes in
  // later passes.
  void Tables() {
    NotEmpty(t_.storyList); NotEmpty(t_.dropList); NotEmpty(t_.levelList); NotEmpty(t_.coefList);
    NotEmpty(t_.itemList); NotEmpty(t_.questList); NotEmpty(t_.wizardList); NotEmpty(t_.towerList);
    NotEmpty(t_.skillList); NotEmpty(t_.equipupList); NotEmpty(t_.tiaoxiList); NotEmpty(t_.buffList);
    Unique(t_.storyList); Unique(t_.dropList); Unique(t_.levelList); Unique(t_.coefList);
    Unique(t_.itemList); Unique(t_.questList); Unique(t_.wizardList); Unique(t_.towerList);
    Unique(t_.skillList); Unique(t_.equipupList); Unique(t_.tiaoxiList); Unique(t_.buffList);
  }

  void Levels() {
    std::map<int, const CsvLevel*> byLevel;
    for (const CsvLevel& r : t_.levelList) {
      char* end = nullptr;
      // The level is stored as text, and only the plain spelling is accepted: "07" parses to 7,
      // but 7 written back is "7", so it is refused, as are "+7" and " 7". The upper limit is
      // tested because a long may be wider than the int it is cast to below.
      long n = std::strtol(r.lv.c_str(), &end, 10);
      if (r.lv.empty() || *end != '\0' || std::to_string(n) != r.lv || n < 1 || n > std::numeric_limits<int>::max()) {
        Add("levelList", r.lv, "lv", "must be a level written as plain decimal text (\"1\", \"12\")");
        continue;
      }
      // The first row of a repeated level is kept; the repeat itself is reported by Unique.
      byLevel.emplace(static_cast<int>(n), &r);
    }
    // Price of the nearest lower level that has a row. Equal prices are allowed, and the price of
    // level 1 is not looked at.
    int lastPrice = 0;
    for (int lv = 1; lv <= kTopLevel; ++lv) {
      auto it = byLevel.find(lv);
      if (it == byLevel.end()) {
        Add("levelList", Id(lv), "", "player level row missing (levels 1 to 200 are needed)");
        continue;
      }
      const CsvLevel& r = *it->second;
      if (lv >= 2) {
        if (r.needXiuWei <= 0) Add("levelList", r.lv, "needXiuWei", "price must be above 0");
        else if (r.needXiuWei < lastPrice) Add("levelList", r.lv, "needXiuWei", "price falls below the previous level's");
        // Stored even when the price was just reported, so one bad row does not drag the next ones
        // along: with 100, 90, 95 only the 90 is reported, because 95 is compared with 90.
        lastPrice = r.needXiuWei;
      }
      if (lv % 10 == 0 && r.upgradeTime <= 0)
        Add("levelList", r.lv, "upgradeTime", "breakthrough wait must be above 0 at every tenth level");
    }
  }

  void Items() {
    // A type of -1 means that the row must exist but its itemType is not checked.
    struct Need { int id; int type; const char* what; };
    for (Need n : {Need{1000, -1, "combat-power weights"}, Need{1001, 3, "jade"}, Need{1002, 1, "stamina"},
                   Need{1003, 2, "cultivation"}, Need{1005, -1, "golden key"}, Need{1007, -1, "sweep ticket"},
                   Need{1008, -1, "qi pill"}}) {
      auto it = items_.find(n.id);
      if (it == items_.end()) { Add("itemList", Id(n.id), "", std::string("row of the ") + n.what + " missing"); continue; }
      if (n.type >= 0 && it->second->itemType != n.type)
        Add("itemList", Id(n.id), "itemType", "must be " + Id(n.type) + " (" + n.what + ")");
    }
    // Missing rows were reported by the loop above, so here they are only stepped over.
    for (int id : {1005, 1007, 1008}) {
      auto it = items_.find(id);
      if (it != items_.end() && it->second->maxItemNum <= 0)
        Add("itemList", Id(id), "maxItemNum", "must stack in the bag (above 0)");
    }
    if (auto it = items_.find(1008); it != items_.end() && (it->second->privateData.empty() || it->second->privateData[0] <= 0))
      Add("itemList", "1008", "privateData", "first value must be the experience per pill, above 0");
    // The reverse of the checks above: these two ids must not have a row.
    for (int id : {1004, 1006})
      if (ItemExists(id)) Add("itemList", Id(id), "itemId", "ids 1004 and 1006 are refused by the currency helpers");
    // Slot and quality pairs for which some equipment exists, collected during the row loop and
    // compared with the full grid after it.
    std::set<std::pair<int, int>> slotQualities;
    for (const CsvItem& r : t_.itemList) {
      const std::string id = Id(r.itemId);
      if (r.itemId != 1000 && r.iconName.empty()) Add("itemList", id, "iconName", "icon name missing");
      if (r.itemType == 7 || r.itemType == 8) {
        if (r.privateData.size() < 2) Add("itemList", id, "privateData", "a pack needs [item id, amount]");
        else if (!ItemExists(r.privateData[0])) Add("itemList", id, "privateData", "item " + Id(r.privateData[0]) + " does not exist");
      }
      // A buffId of 0 or below means no buff, which is fine for items other than pickups (itemType
      // 9), where the next check demands one.
      if (r.buffId > 0 && buffs_.count(r.buffId) == 0) Add("itemList", id, "buffId", "buff " + Id(r.buffId) + " does not exist");
      if (r.itemType == 9 && r.buffId <= 0) Add("itemList", id, "buffId", "a buff pickup needs a buff");
      if (r.itemType >= 10 && r.itemType <= 15) {
        // Inserted before the quality is checked; a quality outside 1 to 5 does no harm, since the
        // grid below never asks for it.
        slotQualities.insert({r.itemType, r.itemQuality});
        if (r.itemQuality < 1 || r.itemQuality > 5) Add("itemList", id, "itemQuality", "must be 1 to 5");
        if (r.decompose <= 0) Add("itemList", id, "decompose", "equipment must give jade when decomposed");
        if (r.maxItemNum > 0) Add("itemList", id, "maxItemNum", "equipment must not stack");
      }
    }
    // Six slots times five qualities: all 30 combinations need at least one item, and each gap is
    // reported separately.
    for (int slot = 10; slot <= 15; ++slot)
      for (int q = 1; q <= 5; ++q)
        if (slotQualities.count({slot, q}) == 0)
          Add("itemList", "", "itemType", "no equipment of slot " + Id(slot) + " and quality " + Id(q));
  }

  void Skills() {
    for (const CsvSkill& r : t_.skillList) {
      const std::string id = Id(r.skillId);
      // The range is tested first, so the needed length is only asked for shapes 1 to 10. Extra
      // values are accepted.
      if (r.typeSkill < 1 || r.typeSkill > 10) Add("skillList", id, "typeSkill", "must be 1 to 10");
      else if (r.typeSkillProp.size() < PropsNeeded(r.typeSkill))
        Add("skillList", id, "typeSkillProp", "hit shape " + Id(r.typeSkill) + " reads " +
            std::to_string(PropsNeeded(r.typeSkill)) + " values, row has " + std::to_string(r.typeSkillProp.size()));
      if (r.buffId > 0 && buffs_.count(r.buffId) == 0) Add("skillList", id, "buffId", "buff " + Id(r.buffId) + " does not exist");
      if (r.nextID > 0 && skills_.count(r.nextID) == 0) Add("skillList", id, "nextID", "skill " + Id(r.nextID) + " does not exist");
      if (r.actionSkill.empty()) Add("skillList", id, "actionSkill", "animator state missing");
      if (r.cdSkill < 0) Add("skillList", id, "cdSkill", "must not be negative");
      if (r.warningTime < 0) Add("skillList", id, "warningTime", "must not be negative");
    }
    // Walks every school skill from its first level along nextID. The idle output, interval and
    // price rules therefore apply only to rows on these chains, not to enemy skills.
    for (int school = 1; school <= 4; ++school) {
      for (int slot = 0; slot < 4; ++slot) {
        // School 2 and slot index 1 give 20000 + 2000 + 1 = 22001. Wizards uses the same formula
        // for the lead's starting skills.
        const int first = school * 10000 + (slot + 1) * 1000 + 1;
        auto it = skills_.find(first);
        if (it == skills_.end()) { Add("skillList", Id(first), "", "first level of a school skill missing"); continue; }
        // Rows already visited on this chain; without it a chain that leads back to itself would
        // never end.
        std::set<int> seen;
        const CsvSkill* r = it->second;
        while (r != nullptr) {
          const std::string id = Id(r->skillId);
          seen.insert(r->skillId);
          if (r->outputItemId != 1001 && r->outputItemId != 1003) Add("skillList", id, "outputItemId", "must be 1001 or 1003");
          if (r->outputNum <= 0) Add("skillList", id, "outputNum", "idle output must be above 0");
          if (r->intervalTime <= 0) Add("skillList", id, "intervalTime", "idle interval must be above 0");
          if (!ItemExists(r->itemId)) Add("skillList", id, "itemId", "price item " + Id(r->itemId) + " does not exist");
          if (r->needNum < 0) Add("skillList", id, "needNum", "must not be negative");
          if (r->nextID <= 0) break;
          // Tested before moving on: for a chain A, B, A the problem is put on B, the row whose
          // nextID closes the loop.
          if (seen.count(r->nextID) != 0) { Add("skillList", id, "nextID", "skill chain loops back to " + Id(r->nextID)); break; }
          auto next = skills_.find(r->nextID);
          if (next == skills_.end()) break;  // reported above
          // Looks at the level being reached, so the wait is demanded on the row of level 10, 20
          // and so on, not on the row before it.
          if (next->second->lv % 10 == 0 && next->second->upgradeTime <= 0)
            Add("skillList", Id(next->second->skillId), "upgradeTime", "breakthrough wait must be above 0 at every tenth level");
          if (next->second->lv != r->lv + 1) Add("skillList", Id(next->second->skillId), "lv", "must be one above the previous level");
          // Moves on even when the level number was wrong, so the rest of the chain is still
          // checked.
          r = next->second;
        }
      }
    }
    // The same three ids that the skill rules in Coefs demand; a change to one place needs the
    // other.
    for (int id : {11010, 12010, 13010})
      if (skills_.count(id) == 0) Add("skillList", Id(id), "", "skill row named by a feature unlock missing");
  }

  // Idle interval of skill 11001, the base against which TiaoXi measures its cuts. Answers 0 when
  // the row is missing, which switches that check off.
  int BaseInterval() const {
    auto it = skills_.find(11001);
    return it == skills_.end() ? 0 : it->second->intervalTime;
  }

  void Wizards() {
    // Chest rows (type 10) grouped by moveSpeed, which for a chest holds its level band and not a
    // speed.
    std::map<int, std::vector<const CsvWizard*>> bands;
    // First row of each type in table order, since emplace ignores later ones. The starting skills
    // of a school are read from it.
    std::map<int, const CsvWizard*> firstOfType;
    for (const CsvWizard& r : t_.wizardList) {
      const std::string id = Id(r.wizardId);
      firstOfType.emplace(r.type, &r);
      if (r.type < 1 || r.type > 10) { Add("wizardList", id, "type", "must be 1 to 10"); continue; }
      if (r.resName.empty()) Add("wizardList", id, "resName", "model name missing");
      for (int d : r.dorpId)
        if (drops_.count(d) == 0) Add("wizardList", id, "dorpId", "drop group " + Id(d) + " does not exist");
      // A chest's skillList holds item ids and counts, so it must leave the loop before the
      // entries are looked up as skills. A list of [1001, 5, 1003, 2] means two rewards.
      if (r.type == 10) {
        bands[r.moveSpeed].push_back(&r);
        // An empty list has to be refused here, because Pairs sees an even length of 0 and accepts
        // it.
        if (r.skillList.size() != 2 && r.skillList.size() != 4 && r.skillList.size() != 6)
          Add("wizardList", id, "skillList", "a chest's fixed reward must be 1 to 3 (item id, count) pairs");
        else Pairs("wizardList", id, "skillList", r.skillList, true);
        continue;
      }
      for (int s : r.skillList)
        if (skills_.count(s) == 0) Add("wizardList", id, "skillList", "skill " + Id(s) + " does not exist");
      // Type 10 has already left the loop, so this covers types 5 to 9, the enemies.
      if (r.type >= 5) {
        if (r.skillList.empty()) Add("wizardList", id, "skillList", "an enemy needs at least one skill");
        if (r.moveSpeed <= 0) Add("wizardList", id, "moveSpeed", "an enemy must move (above 0)");
        if (r.hpTop <= 0) Add("wizardList", id, "hpTop", "must be above 0");
      }
    }
    for (int school = 1; school <= 4; ++school) {
      for (int lv = 1; lv <= kTopLevel; ++lv) {
        // The id is built from school and level: school 3 at level 45 is 3045. Every school needs
        // all 200 rows.
        auto it = wizards_.find(school * 1000 + lv);
        if (it == wizards_.end()) { Add("wizardList", Id(school * 1000 + lv), "", "lead row of school and level missing"); continue; }
        if (it->second->type != school || it->second->lv != lv)
          Add("wizardList", Id(school * 1000 + lv), "type", "lead row must have type " + Id(school) + " and lv " + Id(lv));
      }
      // Takes the first row of the type as it stands in the table, which need not be the level 1
      // row, so the order of the rows matters.
      auto first = firstOfType.find(school);
      if (first == firstOfType.end()) continue;
      const auto& list = first->second->skillList;
      const std::string id = Id(first->second->wizardId);
      // The limits also protect the index below: with fewer than four entries, size - 4 would wrap
      // round.
      if (list.size() < 4 || list.size() >= 6) {
        Add("wizardList", id, "skillList", "first row of a school needs 4 or 5 skills (basic attack, then the four slots)");
        continue;
      }
      for (int slot = 0; slot < 4; ++slot) {
        const int want = school * 10000 + (slot + 1) * 1000 + 1;
        // The slots are the last four entries, counted from the end: with five entries slot 0 is
        // at index 1, after the basic attack, and with four it is at index 0.
        if (list[list.size() - 4 + slot] != want)
          Add("wizardList", id, "skillList", "slot " + Id(slot) + " must be skill " + Id(want));
      }
    }
    // Asks for every band from 10 to 200. The loop after it goes the other way and checks the
    // bands that are present, including any that no level would ask for.
    for (int band = 10; band <= kTopLevel; band += 10)
      if (bands.count(band) == 0) Add("wizardList", "", "moveSpeed", "no chests for level band " + Id(band));
    for (const auto& [band, list] : bands) {
      if (band <= 0 || band % 10 != 0) Add("wizardList", Id(list.front()->wizardId), "moveSpeed", "chest band must be a multiple of 10");
      if (list.size() != 3) Add("wizardList", Id(list.front()->wizardId), "moveSpeed",
                                "band " + Id(band) + " has " + std::to_string(list.size()) + " chests, needs 3 (wood, silver, gold)");
    }
  }

  void Drops() {
    for (const CsvDrop& r : t_.dropList) {
      const std::string id = Id(r.dropId);
      // Index 0 is unused and pairs start at 1, so a valid length is odd. An empty list has length
      // 0 and is refused as well.
      if (r.probArgs.size() % 2 == 0) {
        Add("dropList", id, "probArgs", "needs an odd length: one unused value, then (item id, weight) pairs");
        continue;
      }
      long weights = 0;
      for (std::size_t i = 1; i + 1 < r.probArgs.size(); i += 2) {
        // Item id 0 is let through without a row; any other id must exist.
        if (r.probArgs[i] != 0 && !ItemExists(r.probArgs[i])) Add("dropList", id, "probArgs", "item " + Id(r.probArgs[i]) + " does not exist");
        if (r.probArgs[i + 1] < 0) Add("dropList", id, "probArgs", "weight must not be negative");
        weights += r.probArgs[i + 1];
      }
      // A second pass over the same pairs. Its problem goes under itemList with the item's id,
      // because that row has to change, and names the drop group in the text.
      for (std::size_t i = 1; i + 1 < r.probArgs.size(); i += 2) {
        auto item = items_.find(r.probArgs[i]);
        if (item != items_.end() && item->second->modelName.empty())
          Add("itemList", Id(item->first), "modelName", "dropped in battle by group " + id + " but has no goods model");
      }
      if (r.count <= 0) Add("dropList", id, "count", "roll range must be above 0");
      // Takes the range that prob0 leaves free: with count 100 and prob0 40 the weights may add up
      // to 60 at most. Less than that is allowed.
      if (r.prob0 < 0 || r.prob0 > r.count) Add("dropList", id, "prob0", "must lie between 0 and count");
      else if (weights > r.count - r.prob0) Add("dropList", id, "probArgs", "weights exceed count - prob0; later items can never drop");
    }
  }

  // Checks the lists of a single level. Towers calls it only for rows whose towerType is 1 to 5.
  void TowerLists(const CsvTower& r) {
    const std::string id = Id(r.towerId);
    Pairs("towerList", id, "rewardItems", r.rewardItems, true);
    // The first numbers here are enemy ids, so the item check is switched off and the loop below
    // looks them up in wizardList.
    Pairs("towerList", id, "mosterList", r.mosterList, false);
    Pairs("towerList", id, "bossList", r.bossList, false);
    long total = 0;
    for (const auto* list : {&r.mosterList, &r.bossList}) {
      // Stops before a lone last entry, so an odd list, already reported above, is not read past
      // its end.
      for (std::size_t i = 0; i + 1 < list->size(); i += 2) {
        auto w = wizards_.find((*list)[i]);
        if (w == wizards_.end() || w->second->type < 5 || w->second->type > 9) {
          Add("towerList", id, list == &r.mosterList ? "mosterList" : "bossList", "enemy " + Id((*list)[i]) + " does not exist");
          // The count of an unknown enemy does not enter the total, so such a row usually brings a
          // batch problem along with this one.
          continue;
        }
        if ((*list)[i + 1] <= 0) Add("towerList", id, list == &r.mosterList ? "mosterList" : "bossList", "count must be above 0");
        total += (*list)[i + 1];
      }
    }
    if (total <= 0) Add("towerList", id, "mosterList", "a level needs at least one enemy or it never finishes loading");
    long batches = 0;
    for (int b : r.batchList) {
      if (b <= 0) Add("towerList", id, "batchList", "batch sizes must be above 0");
      batches += b;
    }
    // Monsters and bosses are counted together: counts of 3 and 2 in mosterList and 1 in bossList
    // make 6, so batchList [4, 2] passes and [4, 3] is reported.
    if (batches != total) Add("towerList", id, "batchList", "batches add up to " + std::to_string(batches) + ", the level has " + std::to_string(total) + " enemies");
    if (r.towerType == 1 && r.birthType.size() < 2) Add("towerList", id, "birthType", "main line needs [live count, spawn interval ms]");
    // Type 1 has its own rule above and type 3 may leave the list empty, so this holds for types
    // 2, 4 and 5.
    if (r.towerType != 1 && r.towerType != 3 && r.birthType.empty()) Add("towerList", id, "birthType", "needs at least one value");
    if (r.towerType == 2 && r.batchList.size() != r.birthType.size()) Add("towerList", id, "birthType", "guard waves need one value per batch");
    if (r.towerName <= 0) Add("towerList", id, "towerName", "map name missing");
  }

  // The dungeon screen's clock steps whole seconds: a time limit or a guard interval that is not a
  // whole number of seconds would land between its end points. Every guard floor's waves are shown
  // from the guard row 30056 while the spawner reads the floor's own row, so all of them must agree.
  void DungeonClocks() {
    static constexpr int kGuardDisplayRow = 30056;
    // Stays null when the row is missing. The floors are then not compared one by one, and the
    // missing row is reported once after the loop.
    const CsvTower* display = nullptr;
    if (auto g = towers_.find(kGuardDisplayRow); g != towers_.end()) display = g->second;
    bool guards = false;
    for (const CsvTower& r : t_.towerList) {
      const std::string id = Id(r.towerId);
      // A limit of 0 passes, since its remainder is 0; 90500 leaves 500 and is reported.
      if (r.towerType >= 3 && r.towerType <= 5 && r.timeLimit % 1000 != 0)
        Add("towerList", id, "timeLimit", "the dungeon clock counts whole seconds: " + std::to_string(r.timeLimit) +
                                              " ms is not a multiple of 1000");
      if (r.towerType != 2) continue;
      guards = true;
      // Compares addresses to leave out the display row itself, which works because the index
      // points at the rows of this same table.
      if (!display || display == &r) continue;
      if (r.batchList != display->batchList) Add("towerList", id, "batchList", "guard floors must share row 30056's waves, which the guard display shows");
      if (r.birthType != display->birthType) Add("towerList", id, "birthType", "guard floors must share row 30056's wave intervals, which the guard display counts");
    }
    // A table without any guard floor needs no display row, so nothing more is asked here.
    if (!guards) return;
    if (!display || display->towerType != 2) {
      Add("towerList", Id(kGuardDisplayRow), "", "the guard display reads row 30056, which must be a guard floor");
      return;
    }
    // The tests go from left to right, so the first value is read only when there is one.
    if (display->birthType.empty() || display->birthType[0] <= 0 || display->birthType[0] % 1000 != 0)
      Add("towerList", Id(kGuardDisplayRow), "birthType", "the guard wave interval (birthType[0]) must be whole seconds above 0");
  }

  // True as soon as one of the enemy's skills has a warning time. Unknown enemies and skills count
  // as giving no warning; other passes report them.
  bool EnemyWarns(int wizardId) const {
    auto w = wizards_.find(wizardId);
    if (w == wizards_.end()) return false;
    for (int s : w->second->skillList) {
      auto k = skills_.find(s);
      if (k != skills_.end() && k->second->warningTime > 0) return true;
    }
    return false;
  }

  void Towers() {
    std::set<int> named;  // levels some other level names as its next
    std::set<int> chapters;
    for (const CsvTower& r : t_.towerList) {
      const std::string id = Id(r.towerId);
      if (r.towerId >= 2 && r.towerId <= 5) Add("towerList", id, "towerId", "ids 2 to 5 collide with the per-type progress keys");
      if (r.towerId <= 0) Add("towerList", id, "towerId", "must be above 0");
      // A row of unknown type is left here, because all the rules below depend on the type.
      if (r.towerType < 1 || r.towerType > 5) { Add("towerList", id, "towerType", "must be 1 to 5"); continue; }
      TowerLists(r);
      if (r.towerType == 1) {
        // Only main-line rows count as proof that a chapter exists; a dungeon row with the same
        // section does not.
        chapters.insert(r.section);
        if (r.towerId > 29999) Add("towerList", id, "towerId", "main-line ids must be at most 29999");
        if (r.section < 1 || r.groupTower < 1) Add("towerList", id, "section", "main-line level needs a chapter and a group above 0");
        if (r.nextTower > 0) {
          // Noted before the target is looked up. Rows named here are not the start of a chain,
          // which the chain walk below relies on.
          named.insert(r.nextTower);
          auto n = towers_.find(r.nextTower);
          if (n == towers_.end()) Add("towerList", id, "nextTower", "level " + Id(r.nextTower) + " does not exist");
          else if (n->second->towerType != 1 || n->second->section != r.section || n->second->groupTower != r.groupTower)
            Add("towerList", id, "nextTower", "next level must be a main-line level of the same chapter and group");
        } else {
          // With no nextTower the row ends its group, and towerLv is then read as the id of a
          // level and must lead to a main-line row. This applies to the last main-line level of
          // all as well.
          auto n = towers_.find(r.towerLv);
          if (n == towers_.end() || n->second->towerType != 1)
            Add("towerList", id, "towerLv", "last level of a group must name the main-line level that follows it");
        }
      } else {
        // Type 5 is exempt because tomb rooms may share a group, which is checked after this loop.
        if (r.groupTower > 0 && r.towerType != 5)
          Add("towerList", id, "groupTower", "dungeon rows must not have a group, or chapter stage counts go wrong");
        if (r.dailyNum <= 0) Add("towerList", id, "dailyNum", "daily uses must be above 0");
        if (r.timeLimit < 0) Add("towerList", id, "timeLimit", "must not be negative");
        // Each dungeon type has its own block of ids: 30049 is the last one for type 3 and 30050
        // the first for type 2. Gaps inside a block are not reported here.
        const bool inRange = (r.towerType == 3 && r.towerId >= 30000 && r.towerId <= 30049) ||
                             (r.towerType == 2 && r.towerId >= 30050 && r.towerId <= 30099) ||
                             (r.towerType == 5 && r.towerId >= 30100 && r.towerId <= 39999) ||
                             (r.towerType == 4 && r.towerId >= 40000 && r.towerId <= 50000);
        if (!inRange) Add("towerList", id, "towerId", "outside the id range of its dungeon type, so no unlock rule applies");
      }
    }
    // A tomb's rooms may form a group of their own (its run's census loads that group): no other
    // row may share it, and its rooms are areas of one map.
    std::map<int, const CsvTower*> tombGroups;  // group -> its first room
    // Groups of 0 or below are left out, so the many rows without a group do not match below. The
    // first room of a group is the one whose towerName the others must repeat.
    for (const CsvTower& r : t_.towerList)
      if (r.towerType == 5 && r.groupTower > 0) tombGroups.emplace(r.groupTower, &r);
    for (const CsvTower& r : t_.towerList) {
      auto g = tombGroups.find(r.groupTower);
      if (g == tombGroups.end()) continue;
      if (r.towerType != 5)
        Add("towerList", Id(r.towerId), "groupTower", "group " + Id(r.groupTower) + " belongs to the tomb's rooms");
      else if (r.towerName != g->second->towerName)
        Add("towerList", Id(r.towerId), "towerName", "a tomb group's rooms must all be areas of one map");
    }
    // Chains inside groups end, and every main-line level lies on a chain from a group's first.
    std::set<int> reached;
    // A walk starts at each main-line row that no other names as next. Missing targets end the
    // walk quietly, since the row loop has already reported them.
    for (const CsvTower& r : t_.towerList) {
      if (r.towerType != 1 || named.count(r.towerId) != 0) continue;
      std::set<int> seen;
      const CsvTower* cur = &r;
      while (cur != nullptr) {
        // Catches a chain that runs into a loop further on: for A, B, C and back to B the problem
        // is put on A, where the walk began.
        if (!seen.insert(cur->towerId).second) { Add("towerList", Id(r.towerId), "nextTower", "level chain loops"); break; }
        reached.insert(cur->towerId);
        if (cur->nextTower <= 0) break;
        auto n = towers_.find(cur->nextTower);
        cur = n == towers_.end() ? nullptr : n->second;
      }
    }
    // In a closed ring each row is named by another, so no walk starts there and its rows stay
    // unreached. With A leading to B and B back to A, both are reported.
    for (const CsvTower& r : t_.towerList)
      if (r.towerType == 1 && reached.count(r.towerId) == 0)
        Add("towerList", Id(r.towerId), "nextTower", "level lies on a loop with no first level");
    if (!t_.towerList.empty()) {
      // The first row by position in the table, not by id, so sorting the table differently can
      // break this rule.
      const CsvTower& first = t_.towerList.front();
      if (first.towerType != 1 || first.section != 1 || first.groupTower != 1 || named.count(first.towerId) != 0)
        Add("towerList", Id(first.towerId), "", "the first row must be chapter 1, group 1, level 1 of the main line (new players start there)");
      else {
        auto second = towers_.find(first.nextTower);
        if (second == towers_.end()) Add("towerList", Id(first.towerId), "nextTower", "group 1 needs at least two levels (the tutorial)");
        else {
          bool warns = false;
          // One enemy with a warning, among monsters or bosses, is enough for the tutorial level.
          for (const auto* list : {&second->second->mosterList, &second->second->bossList})
            for (std::size_t i = 0; i + 1 < list->size(); i += 2) warns = warns || EnemyWarns((*list)[i]);
          if (!warns) Add("towerList", Id(second->first), "mosterList", "the tutorial needs an enemy whose attack shows a warning here");
        }
      }
    }
    for (int c = 1; c <= kChapters; ++c)
      if (chapters.count(c) == 0) Add("towerList", "", "section", "main-line chapter " + Id(c) + " missing (level gates need chapters 1 to 10)");
    struct Range { int from, to, type; };
    // Floors that must exist by exact id: ten of type 3, ten of type 2, and one each of types 5
    // and 4. Further floors are allowed.
    for (Range range : {Range{30001, 30010, 3}, Range{30051, 30060, 2}, Range{30101, 30101, 5}, Range{40001, 40001, 4}})
      for (int id = range.from; id <= range.to; ++id) {
        auto it = towers_.find(id);
        if (it == towers_.end()) Add("towerList", Id(id), "", "dungeon floor missing");
        else if (it->second->towerType != range.type) Add("towerList", Id(id), "towerType", "must be " + Id(range.type));
      }
    if (auto g = towers_.find(30056); g != towers_.end() && (g->second->birthType.empty() || g->second->birthType[0] <= 0))
      Add("towerList", "30056", "birthType", "first value is the guard wave interval, must be above 0");
    int floor = 0;
    // The counter goes up only for type 4 rows, because the type test comes first. It follows the
    // position, not the section: sections 1, 3, 4 give two problems, expecting 2 and then 3.
    for (const CsvTower& r : t_.towerList)
      if (r.towerType == 4 && r.section != ++floor)
        Add("towerList", Id(r.towerId), "section", "tower floors must be numbered 1, 2, ... in table order; expected " + Id(floor));
  }

  void EquipUps() {
    for (const CsvEquipUp& r : t_.equipupList) {
      if (r.itemType < 10 || r.itemType > 15) Add("equipupList", Id(r.equipupId), "itemType", "must be a slot, 10 to 15");
      // A level-0 row is only the start of a chain, so its price item may be missing.
      if (!ItemExists(r.itemId) && r.lv > 0) Add("equipupList", Id(r.equipupId), "itemId", "price item " + Id(r.itemId) + " does not exist");
      if (r.needNum < 0) Add("equipupList", Id(r.equipupId), "needNum", "must not be negative");
    }
    for (int slot = 10; slot <= 15; ++slot) {
      // Each slot has two separate chains in the same table, told apart by id: 1 to 19999 enhance,
      // above 19999 refine.
      for (bool refine : {false, true}) {
        const char* what = refine ? "refine" : "enhance";
        const CsvEquipUp* start = nullptr;
        for (const CsvEquipUp& r : t_.equipupList)
          if (r.itemType == slot && r.lv == 0 && (refine ? r.equipupId > 19999 : r.equipupId > 0 && r.equipupId < 20000)) { start = &r; break; }
        if (start == nullptr) { Add("equipupList", "", "lv", std::string("slot ") + Id(slot) + " has no level-0 " + what + " row"); continue; }
        // From here cur is the last row that proved right; the breaks below leave it where it is.
        const CsvEquipUp* cur = start;
        std::set<int> seen;
        while (cur->nextID > 0) {
          if (!seen.insert(cur->equipupId).second) { Add("equipupList", Id(cur->equipupId), "nextID", "step chain loops"); break; }
          auto n = equipups_.find(cur->nextID);
          if (n == equipups_.end()) { Add("equipupList", Id(cur->equipupId), "nextID", "step " + Id(cur->nextID) + " does not exist"); break; }
          // A step must raise the level by exactly one, keep the slot and stay on the same side of
          // id 19999, so an enhance row cannot lead into the refine chain.
          if (n->second->lv != cur->lv + 1 || n->second->itemType != slot || (n->second->equipupId > 19999) != refine) {
            Add("equipupList", Id(cur->equipupId), "nextID", std::string("must name the next ") + what + " level of the same slot");
            break;
          }
          cur = n->second;
        }
        // Also reached after a break: a chain that breaks at level 50 gets the problem of the
        // broken step and this one, which tells how far it got.
        if (cur->lv != kTopLevel) Add("equipupList", Id(cur->equipupId), "lv", std::string("slot ") + Id(slot) + "'s " + what + " steps end at " + Id(cur->lv) + ", not 200");
      }
      // The lookup takes the first row of a level, so enhancing must come first.
      bool refineSeen = false;
      for (const CsvEquipUp& r : t_.equipupList) {
        if (r.itemType != slot) continue;
        // One problem per slot is enough, so the search stops at the first enhance row found after
        // a refine row.
        if (r.equipupId > 19999) refineSeen = true;
        else if (refineSeen) { Add("equipupList", Id(r.equipupId), "", "enhance rows must stand before the slot's refine rows"); break; }
      }
      // Slots 10 to 15 map to 20001, 21001 and so on up to 25001; slot 12 gives 20001 + 2000 =
      // 22001.
      const int poolId = 20001 + 1000 * (slot - 10);
      auto pool = equipups_.find(poolId);
      if (pool == equipups_.end() || pool->second->itemType != slot) { Add("equipupList", Id(poolId), "", "re-roll pool row of slot " + Id(slot) + " missing"); continue; }
      int positive = 0;
      // The schema turns the field name into a member pointer, so the attributes can be counted in
      // a loop. std::get throws if a listed field is not an int.
      for (const char* name : kAdditional)
        positive += pool->second->*std::get<int CsvEquipUp::*>(RowSchema<CsvEquipUp>::Find(name)->member) > 0 ? 1 : 0;
      if (positive < 3) Add("equipupList", Id(poolId), "", "re-roll pool needs at least 3 positive additional attributes, has " + Id(positive));
    }
  }

  void TiaoXi() {
    // The cuts are in seconds and the base in milliseconds: with a base of 10000, trainingTimeXw 6
    // and trainingTimeLy 4 leave 10000 - 10 * 1000 = 0, which is reported. A base of 0 turns the
    // check off.
    const int base = BaseInterval();
    // The rows of each track in table order, which is the order the nextLv and level checks below
    // compare against.
    std::map<int, std::vector<const CsvTiaoXi*>> tracks;
    int lastType = 0;
    for (const CsvTiaoXi& r : t_.tiaoxiList) {
      const std::string id = Id(r.neigongupId);
      // Compared with the highest type so far, so for types 1, 2, 1 the third row is reported and
      // the mark stays at 2.
      if (r.type < lastType) Add("tiaoxiList", id, "type", "tracks must be listed in type order, each track's rows together");
      lastType = std::max(lastType, r.type);
      tracks[r.type].push_back(&r);
      if (r.exp <= 0) Add("tiaoxiList", id, "exp", "must be above 0");
      if (!ItemExists(r.itemId)) Add("tiaoxiList", id, "itemId", "item " + Id(r.itemId) + " does not exist");
      // In 64 bits: large values must not wrap round into a valid-looking interval.
      if (base > 0 && base - (static_cast<int64_t>(r.trainingTimeXw) + r.trainingTimeLy) * 1000 <= 0)
        Add("tiaoxiList", id, "trainingTimeXw", "shortens the idle interval of " + Id(base) + " ms to 0 or less");
    }
    for (int type = 1; type <= 4; ++type)
      if (tracks.count(type) == 0) Add("tiaoxiList", "", "type", "breathing track " + Id(type) + " missing (one per skill slot)");
    for (const auto& [type, rows] : tracks) {
      if (type < 1 || type > 4) { Add("tiaoxiList", Id(rows.front()->neigongupId), "type", "must be 1 to 4"); continue; }
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // The id of the row that follows in the track, or 0 for the last one, where any value of 0
        // or below is accepted.
        const int want = i + 1 < rows.size() ? rows[i + 1]->neigongupId : 0;
        if (rows[i]->nextLv != want && !(want == 0 && rows[i]->nextLv <= 0))
          Add("tiaoxiList", Id(rows[i]->neigongupId), "nextLv", "must name the track's next row (" + Id(want) + ")");
        // Levels must rise strictly, but may skip numbers.
        if (i > 0 && rows[i]->lv <= rows[i - 1]->lv) Add("tiaoxiList", Id(rows[i]->neigongupId), "lv", "levels must rise, lowest first");
      }
    }
  }

  void Quests() {
    int signDays = 0;
    // Finish codes present among the daily quests (Type 1) and the achievements (Type 3). Several
    // quests may share a code; below, each required code needs at least one.
    std::set<int> daily, achievements;
    const CsvQuest* firstGoal = nullptr;
    for (const CsvQuest& r : t_.questList) {
      const std::string id = Id(r.questId);
      Pairs("questList", id, "Reward", r.Reward, true);
      if (r.Type == 1) daily.insert(r.Finish);
      if (r.Type == 2) ++signDays;
      if (r.Type == 3) achievements.insert(r.Finish);
      if (r.Type == 4) {
        // Keeps the first goal in table order, not the one with the lowest id.
        if (firstGoal == nullptr) firstGoal = &r;
        if (r.Finish < 400 || r.Finish > 436) Add("questList", id, "Finish", "personal goal code must be 400 to 436");
        if (r.FinshNum <= 0) Add("questList", id, "FinshNum", "target must be above 0");
      }
      // Pairs accepts an empty list, so a missing reward has to be caught separately.
      if ((r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 4) && r.Reward.empty())
        Add("questList", id, "Reward", "reward missing");
    }
    // The bonus rows live in the quest table but must stay outside Types 1 to 4, or they would be
    // counted among the quests, sign-in days or goals above.
    for (int id : {100, 101, 102}) {
      auto it = quests_.find(id);
      if (it == quests_.end()) Add("questList", Id(id), "", "video bonus row missing");
      else {
        if (it->second->Type >= 1 && it->second->Type <= 4) Add("questList", Id(id), "Type", "a video bonus must not be a quest, sign-in day or goal (Type outside 1 to 4)");
        if (it->second->Reward.size() < 2) Add("questList", Id(id), "Reward", "needs [item id, count]");
      }
    }
    // Exactly seven are needed: an eighth row is reported just like a missing one.
    if (signDays != 7) Add("questList", "", "Type", "sign-in needs 7 days of Type 2, found " + std::to_string(signDays));
    for (int f = 1; f <= 14; ++f)
      if (daily.count(f) == 0) Add("questList", "", "Finish", "no daily quest of finish code " + Id(f));
    for (int f = 301; f <= 314; ++f)
      if (achievements.count(f) == 0) Add("questList", "", "Finish", "no achievement of finish code " + Id(f));
    // Only the first goal's id is limited; later ones may be higher than 408.
    if (firstGoal == nullptr) Add("questList", "", "Type", "no personal goals (Type 4)");
    else if (firstGoal->questId > 408) Add("questList", Id(firstGoal->questId), "questId", "the first personal goal above 408 skips the tutorial for every new player");
  }

  void Coefs() {
    // Answers null for a key without a row, so each caller can report the missing rule in its own
    // words.
    auto find = [&](const char* id) -> const CsvCoef* {
      auto it = coefs_.find(id);
      return it == coefs_.end() ? nullptr : it->second;
    };
    if (const CsvCoef* c = find("Role_Strength"); c == nullptr) Add("coefList", "Role_Strength", "", "stamina rule missing");
    else {
      if (c->param1 <= 0) Add("coefList", "Role_Strength", "param1", "stamina per period must be above 0");
      if (c->param2 <= 0) Add("coefList", "Role_Strength", "param2", "period must be above 0");
      if (c->param4 <= 0) Add("coefList", "Role_Strength", "param4", "cap must be above 0");
    }
    if (const CsvCoef* c = find("Box_GoldenKey"); c == nullptr) Add("coefList", "Box_GoldenKey", "", "chest rule missing");
    else {
      // One problem stands for all three cooldowns and is put on param1, even when param2 or
      // param3 is the wrong one.
      if (c->param1 <= 0 || c->param2 <= 0 || c->param3 <= 0) Add("coefList", "Box_GoldenKey", "param1", "the three chest cooldowns must be above 0");
      if (c->param5.empty() || c->param5[0] <= 0) Add("coefList", "Box_GoldenKey", "param5", "first value is the key's time cut, must be above 0");
    }
    for (const char* id : kFunctionRules) {
      const CsvCoef* c = find(id);
      if (c == nullptr) { Add("coefList", id, "", "feature unlock rule missing"); continue; }
      // A rule with a level is judged by that level alone; param2 and param5 matter only when
      // param1 is 0 or below.
      if (c->param1 > 0) {
        auto t = towers_.find(c->param1);
        if (t == towers_.end() || t->second->towerType != 1) Add("coefList", id, "param1", "main-line level " + Id(c->param1) + " does not exist");
      } else if (std::string_view(id).starts_with("Function_FuBen")) {
        // For dungeons a player level or a skill does not replace the main-line level, so this
        // comes before the general test.
        Add("coefList", id, "param1", "a dungeon unlock needs a main-line level");
      } else if (c->param2 <= 0 && c->param5.empty()) {
        Add("coefList", id, "", "rule can never be met (no level, no player level, no skill)");
      }
    }
    // The list must hold exactly this one id: [11010] passes for Function_Skill2, while an empty
    // list or a second entry is reported. Missing rules are skipped, as the loop above has named
    // them.
    const std::pair<const char*, int> skillRules[] = {{"Function_Skill2", 11010}, {"Function_Skill3", 12010}, {"Function_Skill4", 13010}};
    for (const auto& [id, skill] : skillRules)
      if (const CsvCoef* c = find(id); c != nullptr && (c->param1 != 0 || c->param2 != 0 || c->param5 != std::vector<int>{skill}))
        Add("coefList", id, "param5", "must be the skill rule [" + Id(skill) + "] with param1 and param2 0");
  }

  const ConfigTables& t_;
  std::vector<ConfigProblem>& out_;
  const RowIndex<CsvItem>& items_;
  const RowIndex<CsvWizard>& wizards_;
  const RowIndex<CsvSkill>& skills_;
  const RowIndex<CsvTower>& towers_;
  const RowIndex<CsvDrop>& drops_;
  const RowIndex<CsvBuff>& buffs_;
  const RowIndex<CsvEquipUp>& equipups_;
  const RowIndex<CsvQuest>& quests_;
  // Points into coefList. std::less<> lets find search with a plain C string without first
  // building a std::string.
  std::map<std::string, const CsvCoef*, std::less<>> coefs_;
};

}  // namespace

// The indexes are built before any check and shared by those that take them. They must stay alive,
// and the tables unchanged, until the last of these calls returns.
std::vector<ConfigProblem> ConfigValidator::CheckTables(const ConfigTables& tables) {
  std::vector<ConfigProblem> problems;
  const TableIndexes ids(tables);
  Checker(tables, ids, problems).Run();
  CheckBattleContent(tables, ids, problems);
  CheckItemRules(tables, ids, problems);
  CheckProgressRules(tables, problems);
  return problems;
}

std::vector<ConfigProblem> ConfigValidator::Check(std::string_view text) {
  ConfigTables tables;
  std::vector<ConfigProblem> problems;
  // Content rules on half-read tables would only repeat the shape faults in other words.
  if (!ConfigReader::Read(text, tables, problems)) return problems;
  // The local list is empty at this point, since Read answers true only when it found nothing, so
  // returning a new list loses no problem.
  return CheckTables(tables);
}

// The result is meant as an exit code: 0 when nothing was found, 1 when there are problems, 2 when
// the file cannot be opened.
int RunCheckConfig(const std::string& path, std::ostream& out) {
  // Binary mode hands the bytes over as they are, without changing line ends, so places named in
  // JSON errors fit the file.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    out << path << ": cannot be read\n";
    return 2;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which the reader refuses as invalid JSON, so it ends with
  // 1 and not 2.
  text << file.rdbuf();
  const auto problems = ConfigValidator::Check(text.str());
  for (const ConfigProblem& p : problems) out << path << ": " << p.ToLine() << "\n";
  if (problems.empty()) {
    out << path << ": configuration is clean\n";
    return 0;
  }
  out << path << ": " << problems.size() << " problem(s)\n";
  return 1;
}

}  // namespace Framework::DataConfig
