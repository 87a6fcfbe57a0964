// The coordinator's work on the bag and the worn equipment: equipping from the item tip and the
// equipment hint, taking off, the queue of better equipment, and decomposition.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/ItemEventArgs.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEarnings.h"
#include "data/Manager/ItemManager.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

namespace {
namespace Events = Framework::Events;
using Framework::DataConfig::CsvItem;
using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
constexpr int kFirstEquipmentType = 10;

Framework::DataSource::LobbyDS* Store() { return Framework::DataSource::LobbyDS::Existing(); }
Entity::PlayerBagEntity* Bag() { return Store() ? Store()->mainBag() : nullptr; }
Entity::EquipmentEntity* Worn() { return Store() ? Store()->MainEquipment() : nullptr; }

// The bag entry an item copy stands for: the same row with the same attributes (equipment may
// carry rolled attributes, so the id alone does not name the piece). Entries in `taken` are
// skipped, so a list naming two equal pieces takes two entries.
CsvItem* FindInBag(Entity::PlayerBagEntity& bag, const CsvItem& item, const std::vector<const CsvItem*>& taken = {}) {
  const std::string attributes = item.BasicAttribute::ToString();
  for (CsvItem& entry : bag.m_allItemList) {
    if (entry.itemId != item.itemId || entry.itemLv != item.itemLv || entry.itemQuality != item.itemQuality) continue;
    if (std::find(taken.begin(), taken.end(), &entry) != taken.end()) continue;
    if (entry.BasicAttribute::ToString() == attributes) return &entry;
  }
  return nullptr;
}

// Out of the bag before the change, which may put the piece taken off into the same bag.
void WearFromBag(Entity::PlayerBagEntity& bag, Entity::EquipmentEntity& worn, CsvItem* entry) {
  const CsvItem piece = *entry;
  bag.DeleteItem(entry, true);
  worn.ChangeEquipment(&piece);
}
}  // namespace

// The item tip's equip button: the shown bag item comes out of the bag and is put on.
void GameModule::OnEquiptItem(const Entity::ItemEventArgs& e) {
  auto* bag = Bag();
  auto* worn = Worn();
  if (!bag || !worn) {
    Logger::Error("没有背包或装备数据, 无法穿戴 itemId=" + std::to_string(e.item.itemId));
    return;
  }
  CsvItem* entry = FindInBag(*bag, e.item);
  if (!entry) {
    Logger::Error("背包中没有要穿戴的装备 itemId=" + std::to_string(e.item.itemId));
    return;
  }
  WearFromBag(*bag, *worn, entry);
}

// The item an equipment change took off goes back into the bag.
void GameModule::OnBagAddItem(const Entity::ItemEventArgs& e) {
  if (auto* bag = Bag())
    bag->AddItem(e.item, true);
  else
    Logger::Error("没有背包, 卸下的装备未放入背包 itemId=" + std::to_string(e.item.itemId));
}

// Equipment new to the bag that the player can wear and that beats what is worn waits for the
// equipment hint: one piece per slot, the stronger of two (the first when they are equal).
void GameModule::OnPlayerBagAddItem(const Entity::ItemEventArgs& e) {
  const CsvItem& item = e.item;
  if (item.itemType < kFirstEquipmentType) return;
  auto* ds = Store();
  const auto* player = ds ? ds->mainPlayer() : nullptr;
  const auto* worn = Worn();
  if (!player || !worn || player->lvPlayer < item.itemLv || !worn->GetPowerItemResult(&item)) return;
  auto* items = ItemManager::Instance();
  bool sameSlot = false;
  for (CsvItem& waiting : m_addEquiptList) {
    if (waiting.itemType != item.itemType) continue;
    if (items && items->GetItemPower(waiting) < items->GetItemPower(item)) waiting = item.Clone();
    sameSlot = true;
    break;
  }
  if (!sameSlot) m_addEquiptList.push_back(item.Clone());
  Framework::Manager::ShowView(kEquiptHintView);
}

std::optional<CsvItem> GameModule::GetEquipmentItem() {
  if (m_addEquiptList.empty()) return std::nullopt;
  CsvItem first = std::move(m_addEquiptList.front());
  m_addEquiptList.erase(m_addEquiptList.begin());
  return first;
}

bool GameModule::AutoEquipmentItem(const CsvItem& item) {
  auto* bag = Bag();
  auto* worn = Worn();
  CsvItem* entry = bag && worn ? FindInBag(*bag, item) : nullptr;
  if (!entry) {
    Logger::Error("背包中没有提示的装备, 不穿戴 itemId=" + std::to_string(item.itemId));
    return false;
  }
  WearFromBag(*bag, *worn, entry);
  return true;
}

// The bag takes a level's goods only at its claim, just before the exit, so the suggestions they
// raise are still queued when an early battle is left: they are worn here at once, as the hint
// wears the one it shows, instead of the hint coming up over the lobby afterwards.
void GameModule::WearQueuedOnEarlyExit() {
  auto* levels = GameLevelDataManager::Instance();
  const auto* row = levels ? levels->GetCurrentGameTower().TowerConfig : nullptr;
  if (!row || row->groupTower > kLastEarlyGroup) return;
  while (auto item = GetEquipmentItem()) AutoEquipmentItem(*item);
}

// The decomposition screen's chosen items leave the bag for their jade, credited at once in the
// same action and shown by the reward pop-up. Only items still in the bag count: a stale choice
// yields nothing.
void GameModule::OnDecomposeItem(const EventArgs::DecomposeItemEventArgs& chosen) {
  auto* bag = Bag();
  auto* tips = Framework::Manager::TipsManager::Instance();
  // Without the hand-over record the pop-up could not show what the pieces paid: they stay.
  if (!bag || !tips) {
    Logger::Error(bag ? "没有奖励交接, 不分解" : "没有背包, 无法分解");
    return;
  }
  std::vector<const CsvItem*> found;
  int64_t jade = 0;
  for (const CsvItem& item : chosen.Items) {
    const CsvItem* entry = FindInBag(*bag, item, found);
    if (!entry) {
      Logger::Error("背包中没有要分解的物品 itemId=" + std::to_string(item.itemId));
      continue;
    }
    found.push_back(entry);
    jade += std::max(entry->decompose, 0);
  }
  if (found.empty()) {
    Logger::Info("没有可分解的物品");
    return;
  }
  const int sum = static_cast<int>(std::min<int64_t>(jade, std::numeric_limits<int>::max()));
  const int count = static_cast<int>(found.size());
  auto record = std::make_shared<Entity::SkillEarnings>();
  record->jadeNum = sum;
  {
    // The pieces leave the bag in the same action that pays their jade.
    Framework::DataSource::Ledger::Action decompose("decomposition");
    bag->DeleteItemByList(found);
    bag->AddDecompositionEquipment(count);
    if (auto* items = ItemManager::Instance()) items->CreditEarnings(*record);
  }
  Framework::Manager::TipsManager::ShowSystemTips("分解成功，共获得灵玉" + std::to_string(sum));
  // Credited already: the pop-up and its fly-in only show it.
  tips->SetSkillEarnings(std::move(record), true);
  Framework::Manager::ShowView(kRewardPopUpView);
}

}  // namespace Game::Scripts::Game::Manager
