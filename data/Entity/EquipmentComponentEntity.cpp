/*
 * Keeps the levels, re-roll counts and attribute flags of six equipment slots, types 10 to 15, and
 * turns them into strength blocks for the fighter. A slot gives two blocks: the whole enhancement
 * row of its level, and the refinement row reduced to the attributes its flags allow. A purchase
 * is quoted first and then applied by the matching upgrade method; a re-roll only draws a flag
 * set, which takes effect when SetEquiptComp stores it. Applying either one changes the slot,
 * stores its block and then announces the change.
 */
#include "data/Entity/EquipmentComponentEntity.h"

#include <algorithm>
#include <array>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/ItemSlots.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Events.h"
#include "data/Manager/AttributeNames.h"
#include "data/Manager/ItemManager.h"
#include "engine/core/Engine.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {

using Framework::DataConfig::CsvEquipUp;

const Framework::DataSource::Persist<EquipmentComponentEntity>& EquipmentComponentEntity::Schema() {
  using E = EquipmentComponentEntity;
  static const auto schema = Framework::DataSource::Persist<E>()
      GAME_FIELD(E, qianghuaWuQi) GAME_FIELD(E, qianghuaTouKui) GAME_FIELD(E, qianghuaXiongJia)
      GAME_FIELD(E, qianghuaYaoDai) GAME_FIELD(E, qianghuaHuShou) GAME_FIELD(E, qianghuaXueZi)
      GAME_FIELD(E, xilianWuQi) GAME_FIELD(E, xilianTouKui) GAME_FIELD(E, xilianXiongJia)
      GAME_FIELD(E, xilianYaoDai) GAME_FIELD(E, xilianHuShou) GAME_FIELD(E, xilianXueZi)
      GAME_FIELD(E, jinglianWuQi) GAME_FIELD(E, jinglianTouKui) GAME_FIELD(E, jinglianXiongJia)
      GAME_FIELD(E, jinglianYaoDai) GAME_FIELD(E, jinglianHuShou) GAME_FIELD(E, jinglianXueZi)
      GAME_FIELD(E, csvWuQi) GAME_FIELD(E, csvTouKui) GAME_FIELD(E, csvXiongJia)
      GAME_FIELD(E, csvYaoDai) GAME_FIELD(E, csvHuShou) GAME_FIELD(E, csvXueZi);
  return schema;
}

// Puts the slots into their starting state. Each flag set has to be cleared before
// SetDifaultProperty, which only switches flags on.
void EquipmentComponentEntity::registerByLocal() {
  for (int t = kFirstSlotType; t < kFirstSlotType + kSlotCount; ++t) {
    CsvEquiptComp* comp = GetEquiptComp(t);
    *comp = CsvEquiptComp();
    comp->SetDifaultProperty(t);
  }
  qianghuaWuQi = qianghuaTouKui = qianghuaXiongJia = qianghuaYaoDai = qianghuaHuShou = qianghuaXueZi = 0;
  xilianWuQi = xilianTouKui = xilianXiongJia = xilianYaoDai = xilianHuShou = xilianXueZi = 0;
  jinglianWuQi = jinglianTouKui = jinglianXiongJia = jinglianYaoDai = jinglianHuShou = jinglianXueZi = 0;
}

void EquipmentComponentEntity::initByLocal(const std::string& key) {
  // The base part runs first because the blocks below are computed from the levels and flags as
  // they stand after it.
  UnitEntity::initByLocal(key);
  for (int t = kFirstSlotType; t < kFirstSlotType + kSlotCount; ++t) StoreSlotBlocks(t);
}

// Builds both blocks of a slot from its current levels and announces nothing. The keys are the
// ones the upgrade methods and SetEquiptComp use, so they must change together.
void EquipmentComponentEntity::StoreSlotBlocks(int itemType) {
  const std::string name = SlotName(itemType);
  if (const CsvEquipUp* up = GetQianghuaCsvEquiptUp(itemType, false)) {
    addEntityForFightByS("Entity_Qianghua_" + name, up->ToString());
  }
  if (const CsvEquipUp* up = GetJingLianCsvEquiptUp(itemType, false)) {
    addEntityForFightByS("Entity_Jinglian_" + name, GetJingLianEquipUp(*up, itemType).ToString());
  }
}

uint32_t EquipmentComponentEntity::GetQiangHuaLevel(int itemType) const {
  switch (itemType) {
    case 10: return qianghuaWuQi;
    case 11: return qianghuaTouKui;
    case 12: return qianghuaXiongJia;
    case 13: return qianghuaYaoDai;
    case 14: return qianghuaHuShou;
    case 15: return qianghuaXueZi;
    default: return 0;
  }
}

uint32_t EquipmentComponentEntity::GetJingLianLevel(int itemType) const {
  switch (itemType) {
    case 10: return jinglianWuQi;
    case 11: return jinglianTouKui;
    case 12: return jinglianXiongJia;
    case 13: return jinglianYaoDai;
    case 14: return jinglianHuShou;
    case 15: return jinglianXueZi;
    default: return 0;
  }
}

CsvEquiptComp* EquipmentComponentEntity::GetEquiptComp(int itemType) {
  switch (itemType) {
    case 10: return &csvWuQi;
    case 11: return &csvTouKui;
    case 12: return &csvXiongJia;
    case 13: return &csvYaoDai;
    case 14: return &csvHuShou;
    case 15: return &csvXueZi;
    default: return nullptr;
  }
}

namespace {

constexpr int kFirstRefineId = 20000;

}  // namespace

// minId is no lower bound for the search but only picks the id range: 0 selects enhancement rows,
// ids 1 to 19999, and 19999 selects refinement rows, ids from 20000 up. The first match in table
// order wins; null means there is no such level.
const CsvEquipUp* EquipmentComponentEntity::FindStep(int itemType, uint32_t level, int minId) const {
  // Each kind keeps to its own id range, so the table's order between them does not matter.
  const bool refine = minId >= kFirstRefineId - 1;
  for (const auto& row : Framework::DataConfig::DataManager::Instance()->equipupList()) {
    const bool inRange = refine ? row.equipupId >= kFirstRefineId : row.equipupId > 0 && row.equipupId < kFirstRefineId;
    // A negative lv is ruled out before the cast, which would turn -1 into 4294967295.
    if (row.itemType == itemType && row.lv >= 0 && static_cast<uint32_t>(row.lv) == level && inRange) {
      return &row;
    }
  }
  return nullptr;
}

// With isNext the row one level up is sought, so a slot at the table's last level gets null and an
// error is logged with its current level.
const CsvEquipUp* EquipmentComponentEntity::GetQianghuaCsvEquiptUp(int itemType, bool isNext) const {
  const uint32_t level = GetQiangHuaLevel(itemType);
  if (const CsvEquipUp* row = FindStep(itemType, level + (isNext ? 1 : 0), 0)) return row;
  Framework::Utilities::Logger::Error("错误：无法找到强化数据itemType=" + SlotName(itemType) +
                                      " level=" + std::to_string(level) + "isNext" + (isNext ? "True" : "False"));
  return nullptr;
}

const CsvEquipUp* EquipmentComponentEntity::GetJingLianCsvEquiptUp(int itemType, bool isNext) const {
  const uint32_t level = GetJingLianLevel(itemType);
  if (const CsvEquipUp* row = FindStep(itemType, level + (isNext ? 1 : 0), 19999)) return row;
  Framework::Utilities::Logger::Error("错误：无法找到精练数据itemType=" + SlotName(itemType) +
                                      " level=" + std::to_string(level));
  return nullptr;
}

// Copies the row's identity and the attributes whose flags are on; the others keep the defaults of
// a new row. The price is not carried over, so quotes need the table row. With goldMore as the
// only flag, a row with goldMore 3 and hpTop 5 passes on just the goldMore 3.
CsvEquipUp EquipmentComponentEntity::GetJingLianEquipUp(const CsvEquipUp& row, int itemType) {
  CsvEquipUp out;
  out.lv = row.lv;
  out.equipupId = row.equipupId;
  out.nextID = row.nextID;
  out.itemType = row.itemType;
  const CsvEquiptComp* comp = GetEquiptComp(itemType);
  if (!comp) return out;
  if (comp->hpTop) out.hpTop = row.hpTop;
  if (comp->defenIgnore) out.defenIgnore = row.defenIgnore;
  if (comp->goldMore) out.goldMore = row.goldMore;
  if (comp->attackIgnore) out.attackIgnore = row.attackIgnore;
  if (comp->attackTwo) out.attackTwo = row.attackTwo;
  if (comp->attackHpMore) out.attackHpMore = row.attackHpMore;
  if (comp->attackLearn) out.attackLearn = row.attackLearn;
  if (comp->attackMore) out.attackMore = row.attackMore;
  if (comp->attackSpeed) out.attackSpeed = row.attackSpeed;
  if (comp->hpGet) out.hpGet = row.hpGet;
  if (comp->attackThree) out.attackThree = row.attackThree;
  if (comp->defenSuccess) out.defenSuccess = row.defenSuccess;
  return out;
}

uint32_t* EquipmentComponentEntity::Level(int itemType, bool refine) {
  switch (itemType) {
    case 10: return refine ? &jinglianWuQi : &qianghuaWuQi;
    case 11: return refine ? &jinglianTouKui : &qianghuaTouKui;
    case 12: return refine ? &jinglianXiongJia : &qianghuaXiongJia;
    case 13: return refine ? &jinglianYaoDai : &qianghuaYaoDai;
    case 14: return refine ? &jinglianHuShou : &qianghuaHuShou;
    case 15: return refine ? &jinglianXueZi : &qianghuaXueZi;
    default: return nullptr;
  }
}

uint32_t* EquipmentComponentEntity::Rerolls(int itemType) {
  switch (itemType) {
    case 10: return &xilianWuQi;
    case 11: return &xilianTouKui;
    case 12: return &xilianXiongJia;
    case 13: return &xilianYaoDai;
    case 14: return &xilianHuShou;
    case 15: return &xilianXueZi;
    default: return nullptr;
  }
}

// Callers store the level or flags and the block first, so that whoever refreshes on this event
// finds the new state.
void EquipmentComponentEntity::Dispatch() { Framework::DataSource::Ledger::Announce(Framework::Events::RefreshMainPlayerForFight); }

// The slot jumps to the given row's level, which may be several steps ahead, and nothing is
// charged here. An unknown slot or a negative level changes and announces nothing.
void EquipmentComponentEntity::UpgradeQianHuaEquipt(int itemType, const CsvEquipUp& csvEquipUp) {
  uint32_t* level = Level(itemType, false);
  if (!level || csvEquipUp.lv < 0) return;
  *level = static_cast<uint32_t>(csvEquipUp.lv);
  addEntityForFightByS("Entity_Qianghua_" + SlotName(itemType), csvEquipUp.ToString());
  Dispatch();
}

// The row is stored as given, without applying the slot's flags: it must have been through
// GetJingLianEquipUp if the block is to match what StoreSlotBlocks builds.
void EquipmentComponentEntity::UpgradeJingLianEquipt(const CsvEquipUp& csvEquipUp, int itemType) {
  uint32_t* level = Level(itemType, true);
  if (!level || csvEquipUp.lv < 0) return;
  *level = static_cast<uint32_t>(csvEquipUp.lv);
  addEntityForFightByS("Entity_Jinglian_" + SlotName(itemType), csvEquipUp.ToString());
  Dispatch();
}

Items::EquiptUpgradeInfo EquipmentComponentEntity::SetQianghuaTextInfo(const Framework::DataConfig::CsvItem& csvItem) const {
  return Quote(csvItem, false);
}

Items::EquiptUpgradeInfo EquipmentComponentEntity::SetJinLianTextInfo(const Framework::DataConfig::CsvItem& csvItem) const {
  return Quote(csvItem, true);
}

// Quotes the consecutive levels the player can reach and pay for at once, at most ten: the next
// one and up to nine more. Without a player, an item manager, a slot type or a next row the quote
// stays as constructed.
Items::EquiptUpgradeInfo EquipmentComponentEntity::Quote(const Framework::DataConfig::CsvItem& csvItem, bool refine) const {
  constexpr int kMoreRows = 9;
  Items::EquiptUpgradeInfo q;
  const int type = csvItem.itemType;
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  const PlayerEntity* player = ds ? ds->mainPlayer() : nullptr;
  auto* items = ::Game::Scripts::Game::Manager::ItemManager::Instance();
  if (!player || !items || !IsSlotType(type)) return q;
  const CsvEquipUp* first = refine ? GetJingLianCsvEquiptUp(type, true) : GetQianghuaCsvEquiptUp(type, true);
  if (!first) return q;
  const int64_t playerLevel = player->lvPlayer;
  const int64_t held = items->GetPlayerCoinByItemId(first->itemId);
  q.priceItemId = first->itemId;
  // Both kinds keep the last quoted row: the buy moves the slot to exactly that row, never to
  // a row looked up again by level.
  auto add = [&](const CsvEquipUp& row) { q.AddEquiptLvel(1, row); };
  if (playerLevel < first->lv || held < first->needNum) {
    q.defaultMagic = first->needNum;
    if (refine) q.needMagic = first->needNum;
    // Nothing beyond an unaffordable first level: a cheaper later row must not be quoted.
    return q;
  }
  add(*first);
  const auto top = static_cast<int64_t>(maxLevel);
  const CsvEquipUp* prev = first;
  const auto& dm = *Framework::DataConfig::DataManager::Instance();
  // needMagic is the running total: with 100 held and prices 30, 40 and 50, two levels cost 70 and
  // a third would need 120, so the quote stops at two. The fixed limit also ends a nextID chain
  // that loops back on itself.
  for (int i = 0; i < kMoreRows && prev->lv < top && prev->nextID > 0; ++i) {
    const CsvEquipUp* row = dm.GetEquipUpById(prev->nextID);
    // A level priced in another item cannot be summed with the rest: the quote ends before it.
    if (!row || row->itemType != type || row->itemId != first->itemId || row->lv > top || playerLevel < row->lv ||
        held < static_cast<int64_t>(q.needMagic) + row->needNum)
      break;
    add(*row);
    prev = row;
  }
  return q;
}

// Of the rolls 1 to 100, 34 give s - 2, 38 give 1, 22 give s - 3 and five give s - 1; roll 88
// gives s - 1 during the first six re-rolls and the whole pool afterwards. With five attributes,
// roll 20 draws 3, roll 40 draws 1 and roll 90 draws 2. A small pool can give zero or less, which
// the caller's loop takes as no draw.
int EquipmentComponentEntity::DrawCount(int roll, int poolSize, uint32_t rerollsBefore) {
  const int s = poolSize;
  if (roll <= 34) return s - 2;
  if (roll == 88) return rerollsBefore < 6 ? s - 1 : s;
  // These single values must be tested before the range below, which would otherwise take 55 and
  // 65.
  if (roll == 55 || roll == 65 || roll == 75 || roll == 85 || roll == 95) return s - 1;
  if (roll <= 74) return 1;
  return s - 3;  // 76 to 84, 86, 87, 89 to 94, 96 to 100
}

// Draws a new flag set and counts the re-roll but leaves the slot's flags alone; SetEquiptComp
// puts the result into force.
CsvEquiptComp EquipmentComponentEntity::GetRandomEquiptComp(int itemType) {
  uint32_t* count = Rerolls(itemType);
  CsvEquiptComp* current = GetEquiptComp(itemType);
  if (!count || !current) return CsvEquiptComp();
  // Type 12, for example, reads row 22001; its positive attributes are the ones that can be drawn.
  const CsvEquipUp* pool = Framework::DataConfig::DataManager::Instance()->GetEquipUpById(20001 + 1000 * (itemType - 10));
  if (!pool) {
    Framework::Utilities::Logger::Error("错误：无法找到洗练数据itemType=" + SlotName(itemType));
    return *current;
  }
  // Counted only once the pool is found, so a missing row uses up no re-roll. DrawCount gets the
  // count from before this one, 0 on the first.
  const uint32_t before = (*count)++;
  std::vector<const Items::AdditionName*> names;
  for (const auto& n : Items::kAdditionNames)
    if (pool->*(n.row) > 0) names.push_back(&n);
  const int size = static_cast<int>(names.size());
  engine::Engine* eng = engine::Engine::Current();
  // The upper bound is exclusive, so rolls run from 1 to 100. Without an engine the roll is 1,
  // which draws all but two.
  const int roll = eng ? eng->random().Range(1, 101) : 1;
  const int draws = DrawCount(roll, size, before);
  std::vector<int> left(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) left[static_cast<size_t>(i)] = i;
  CsvEquiptComp out;
  // GetRandomNum takes each index out of the list, so none is drawn twice, and the check for an
  // empty list keeps its -1 from being used as an index.
  for (int i = 0; i < draws && !left.empty(); ++i) out.*(names[static_cast<size_t>(GetRandomNum(left))]->flag) = true;
  return out;
}

void EquipmentComponentEntity::SetEquiptComp(const CsvEquiptComp& comp, int itemType) {
  Framework::Utilities::Logger::Info("开始保存洗练数据");
  CsvEquiptComp* flags = GetEquiptComp(itemType);
  if (!flags) return;
  *flags = comp;
  // Only the refinement block depends on the flags, so the enhancement block stays as it is.
  // Without a row for the current level the new flags are still kept and announced.
  if (const CsvEquipUp* up = GetJingLianCsvEquiptUp(itemType, false)) {
    addEntityForFightByS("Entity_Jinglian_" + SlotName(itemType), GetJingLianEquipUp(*up, itemType).ToString());
  }
  Dispatch();
}

// Names come in the order of kAdditionNames; an attribute at zero or below is left out.
std::vector<std::string> EquipmentComponentEntity::GetAdditionKeys(const CsvEquipUp& csvUp) const {
  std::vector<std::string> keys;
  for (const auto& n : Items::kAdditionNames)
    if (csvUp.*(n.row) > 0) keys.emplace_back(n.name);
  return keys;
}

// Removes the value it returns, so repeated draws differ. An empty list gives -1, and without an
// engine the first value is taken.
int EquipmentComponentEntity::GetRandomNum(std::vector<int>& list) {
  if (list.empty()) return -1;
  engine::Engine* eng = engine::Engine::Current();
  const int at = eng ? eng->random().Range(0, static_cast<int>(list.size())) : 0;
  const int value = list[static_cast<size_t>(at)];
  list.erase(list.begin() + at);
  return value;
}

namespace {

// Values 3, 0, 1, 0, 0, 2 become "武器3-0-1-0-0-2": the label comes once, and the callers pass the
// values in slot order 10 to 15.
std::string Joined(const std::array<uint32_t, 6>& values) {
  std::string text = "武器";
  for (size_t i = 0; i < values.size(); ++i) text += (i ? "-" : "") + std::to_string(values[i]);
  return text;
}

}  // namespace

std::string EquipmentComponentEntity::QianghuaTostring() const {
  return Joined({qianghuaWuQi, qianghuaTouKui, qianghuaXiongJia, qianghuaYaoDai, qianghuaHuShou, qianghuaXueZi});
}

std::string EquipmentComponentEntity::JingLianTostring() const {
  return Joined({jinglianWuQi, jinglianTouKui, jinglianXiongJia, jinglianYaoDai, jinglianHuShou, jinglianXueZi});
}

std::string EquipmentComponentEntity::XilianTostring() const {
  return Joined({xilianWuQi, xilianTouKui, xilianXiongJia, xilianYaoDai, xilianHuShou, xilianXueZi});
}

}  // namespace Game::Scripts::Entity
