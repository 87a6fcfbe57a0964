/*
 * Keeps the worn items and the fight blocks made from them in step. Changing, filling or emptying
 * slots rewrites or erases the matching blocks, and the refresh event goes out through the ledger
 * only after that. Loading restores the list, brings it to six slots and stores the blocks again.
 * The red-dot questions change no equipment: they combine the worn list with the slot levels of
 * the equipment component, the step rows, the player's level and the item manager's balances.
 */
#include "data/Entity/EquipmentEntity.h"

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/ItemSlots.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/UnlockTest.h"
#include "data/Events.h"
#include "data/Manager/ItemManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Entity {
namespace {

// A slot holding a row with item id 0 counts as empty, just like one without a value.
bool IsWorn(const std::optional<Framework::DataConfig::CsvItem>& slot) { return slot && slot->itemId > 0; }

// Null while there is no lobby data source or it has no main player, so callers test the answer.
const PlayerEntity* Player() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainPlayer() : nullptr;
}

}  // namespace

const Framework::DataSource::Persist<EquipmentEntity>& EquipmentEntity::Schema() {
  using E = EquipmentEntity;
  static const auto schema = Framework::DataSource::Persist<E>()
      GAME_FIELD(E, m_playerEquiptList) GAME_FIELD(E, QiangHuaLv) GAME_FIELD(E, JingLianLv) GAME_FIELD(E, XiLianNum)
      GAME_FIELD(E, redTip_qh) GAME_FIELD(E, redTip_jl) GAME_FIELD(E, CanTip_qh) GAME_FIELD(E, CanTip_jl)
      GAME_FIELD(E, CanTip_xl);
  return schema;
}

void EquipmentEntity::initByLocal(const std::string& key) {
  UnitEntity::initByLocal(key);
  // A saved list of another length still gives six slots.
  m_playerEquiptList.resize(kSlotCount);
  // Runs after the load and the resize, so the blocks describe the items that were really
  // restored.
  SetDefaultItem();
}

// The key comes from the item's own type, not from a list index. Callers check IsSlotType first;
// for another type SlotName is empty and the key would name no slot.
void EquipmentEntity::StoreBlock(const CsvItem& item) {
  addEntityForFightByS("Entity_EquiptItem_" + SlotName(item.itemType), item.ToString());
}

void EquipmentEntity::SetDefaultItem() {
  for (const auto& item : m_playerEquiptList) {
    if (IsWorn(item) && IsSlotType(item->itemType)) StoreBlock(*item);
  }
}

void EquipmentEntity::ChangeEquipment(const CsvItem* item) {
  if (!item) return;
  if (!IsSlotType(item->itemType)) {
    Framework::Utilities::Logger::Info("当前物品不是装备:itemType=" + std::to_string(item->itemType));
    return;
  }
  // GetPlayerEquipmentList hands out the list for changes, so its length is restored before it is
  // indexed. Type 12 then lands in index 2.
  m_playerEquiptList.resize(kSlotCount);
  auto& slot = m_playerEquiptList[static_cast<size_t>(item->itemType - kFirstSlotType)];
  // Compares addresses, not ids: only a pointer to the slot's own element is refused, while
  // another copy of the same item is worn normally. Without this test the move below would empty
  // the source before it is cloned.
  if (slot && &*slot == item) {
    Framework::Utilities::Logger::Error("该装备已经穿戴在身上了");
    return;
  }
  // The old item is moved out before the slot is overwritten, because the cut event below still
  // has to carry it.
  std::optional<CsvItem> old = std::move(slot);
  slot = item->Clone();
  // Inside a player action the events wait for its commit.
  Framework::DataSource::Ledger::Announce(Framework::Events::PlayerChangeEquipt);
  if (IsWorn(old)) {
    old->isBag = true;
    Framework::DataSource::Ledger::Announce(Framework::Events::PlayerCutEquipt, ItemEventArgs(std::move(*old)));
  }
  // The block is stored before the refresh is announced, so a rebuild on that event finds the new
  // item's strength.
  StoreBlock(*slot);
  Framework::DataSource::Ledger::Announce(Framework::Events::RefreshMainPlayerForFight);
}

// The pointer leads into the list itself: it sees later changes to the slot and must not be kept
// across a resize of the list. The length is tested because a const method can't restore it.
const EquipmentEntity::CsvItem* EquipmentEntity::WornItem(int itemType) const {
  if (!IsSlotType(itemType) || m_playerEquiptList.size() < static_cast<size_t>(kSlotCount)) return nullptr;
  const auto& slot = m_playerEquiptList[static_cast<size_t>(itemType - kFirstSlotType)];
  return IsWorn(slot) ? &*slot : nullptr;
}

bool EquipmentEntity::PlayerHaveEquipt() const {
  for (const auto& item : m_playerEquiptList) {
    if (IsWorn(item)) return true;
  }
  return false;
}

bool EquipmentEntity::GetPowerItemResult(const CsvItem* csvItem) const {
  if (!csvItem || csvItem->itemType < kFirstSlotType) return false;
  const CsvItem* worn = WornItem(csvItem->itemType);
  // An empty slot is settled without any power comparison, so this answer doesn't need the item
  // manager.
  if (!worn) return true;
  auto* items = ::Game::Scripts::Game::Manager::ItemManager::Instance();
  return items && items->GetItemPower(*csvItem) > items->GetItemPower(*worn);
}

bool EquipmentEntity::GetIsCanUse_qh() { return UnlockTest::CheckForPlayer("Function_Forge", CanTip_qh); }
bool EquipmentEntity::GetIsCanUse_jl() { return UnlockTest::CheckForPlayer("Function_Refine", CanTip_jl); }
bool EquipmentEntity::GetIsCanUse_xl() { return UnlockTest::CheckForPlayer("Function_Clear", CanTip_xl); }

// One slot that can buy is enough, so the walk ends at the first hit. A slot that is empty, at its
// last step or without a step row is passed over and doesn't end the search.
bool EquipmentEntity::RedTip(bool refine) const {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  const EquipmentComponentEntity* slots = ds ? ds->MainEquipmentComponent() : nullptr;
  const PlayerEntity* player = Player();
  auto* items = ::Game::Scripts::Game::Manager::ItemManager::Instance();
  if (!slots || !player || !items) return false;
  for (const auto& item : m_playerEquiptList) {
    if (!IsWorn(item) || !IsSlotType(item->itemType)) continue;
    const int type = item->itemType;
    const auto* cur = refine ? slots->GetJingLianCsvEquiptUp(type, false) : slots->GetQianghuaCsvEquiptUp(type, false);
    if (!cur || cur->nextID <= 0) continue;
    const auto* next = Framework::DataConfig::DataManager::Instance()->GetEquipUpById(cur->nextID);
    if (!next) continue;
    const uint32_t level = refine ? slots->GetJingLianLevel(type) : slots->GetQiangHuaLevel(type);
    // The price is read from the next row, not the current one. If that row asks for 300, a
    // balance of 300 is enough and 299 is not. A slot at level 12 shows nothing for a level 12
    // player, however much is held.
    if (items->GetPlayerCoinByItemId(next->itemId) >= next->needNum &&
        static_cast<int64_t>(level) != player->lvPlayer)
      return true;
  }
  return false;
}

// Evaluates afresh on each call and also keeps the answer in the saved field, so the field alone
// may be out of date.
bool EquipmentEntity::GetRedTip_qh() { return redTip_qh = RedTip(false); }
bool EquipmentEntity::GetRedTip_jl() { return redTip_jl = RedTip(true); }

// Sends no events itself; both callers announce once their final state is in place.
void EquipmentEntity::EmptySlots() {
  m_playerEquiptList.assign(kSlotCount, std::nullopt);
  // An empty slot must not keep the dropped item's strength.
  for (int t = kFirstSlotType; t < kFirstSlotType + kSlotCount; ++t) dicEntity.erase("Entity_EquiptItem_" + SlotName(t));
}

// Sends no cut event, so the items dropped by the developer tools are not handed to its listeners.
void EquipmentEntity::AnnounceChange() {
  Framework::DataSource::Ledger::Announce(Framework::Events::PlayerChangeEquipt);
  Framework::DataSource::Ledger::Announce(Framework::Events::RefreshMainPlayerForFight);
}

void EquipmentEntity::SetPlayerEquitpList(int quality) {
  const PlayerEntity* player = Player();
  // Without a player the level is 0, so only rows with an item level of 0 or less can be worn.
  const int level = player ? player->lvPlayer : 0;
  EmptySlots();
  for (const auto& row : Framework::DataConfig::DataManager::Instance()->itemList()) {
    // With the player at level 30 and weapon rows of the wanted quality at levels 10, 40 and 20 in
    // table order, the first is worn, the second skipped, and the third replaces the first. Table
    // order decides, not the higher level.
    if (!IsSlotType(row.itemType) || row.itemQuality != quality || row.itemLv > level) continue;
    m_playerEquiptList[static_cast<size_t>(row.itemType - kFirstSlotType)] = row.Clone();
    StoreBlock(row);
  }
  AnnounceChange();
}

void EquipmentEntity::ClearPlayerEquitpList() {
  EmptySlots();
  AnnounceChange();
}

}  // namespace Game::Scripts::Entity
