#include "data/Manager/ItemManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Manager/AttributeNames.h"
#include "framework/Pool/ObjectPool.h"
#include "framework/Pool/PooledObject.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {
namespace {

using Framework::DataSource::LobbyDS;
using Framework::Utilities::Logger;
namespace Ent = ::Game::Scripts::Entity;

constexpr int kJade = 1001, kPower = 1002, kMagic = 1003, kRefusedA = 1004, kKey = 1005, kRefusedB = 1006,
              kTicket = 1007, kPill = 1008;

const Framework::DataConfig::CsvItem* ItemRow(int id) {
  auto* dm = Framework::DataConfig::DataManager::Instance();
  return dm ? dm->GetItemById(id) : nullptr;
}

Ent::PlayerEntity* Player() {
  auto* ds = LobbyDS::Existing();
  return ds ? ds->mainPlayer() : nullptr;
}

Ent::PlayerBagEntity* Bag() {
  auto* ds = LobbyDS::Existing();
  return ds ? ds->mainBag() : nullptr;
}

Ent::EquipmentComponentEntity* Slots() {
  auto* ds = LobbyDS::Existing();
  return ds ? ds->MainEquipmentComponent() : nullptr;
}

bool LogRefused(int id) {
  if (id == kRefusedA) Logger::Error("--------");
  if (id == kRefusedB) Logger::Error("---------");
  return id == kRefusedA || id == kRefusedB;
}

}  // namespace

ItemManager::ItemManager() {
  for (size_t i = 0; i < Items::kAdditionNames.size(); ++i) _AdditionKeys[i] = Items::kAdditionNames[i].name;
  for (size_t i = 0; i < Items::kDefaultNames.size(); ++i) _defaultKeys[i] = Items::kDefaultNames[i].name;
}

bool ItemManager::CutPlayerCoinByItemID(int itemId, int needNum) {
  if (!ItemRow(itemId)) return false;
  if (LogRefused(itemId)) return false;
  if (needNum < 0) {
    Logger::Error("支付数量不能为负数 itemId=" + std::to_string(itemId));
    return false;
  }
  if (itemId == kJade || itemId == kPower || itemId == kMagic) {
    Ent::PlayerEntity* player = Player();
    if (!player) return false;
    if (itemId == kJade) return player->coinJade >= needNum && player->CutCoinJade(needNum);
    if (itemId == kPower) return player->coinPower >= needNum && player->CutCoinPower(needNum);
    return player->coinMagic >= needNum && player->CutCoinMagic(needNum);
  }
  if (itemId == kKey || itemId == kTicket || itemId == kPill) {
    Ent::PlayerBagEntity* bag = Bag();
    return bag && bag->GetItemNumByItemID(itemId) >= needNum && bag->CutItemNumByItemID(itemId, needNum);
  }
  return false;
}

bool ItemManager::AddPlayerCoinByID(int itemID, int value) {
  if (!ItemRow(itemID)) {
    Logger::Info("无法找到物品数据\u3000itemID=" + std::to_string(itemID));
    return false;
  }
  if (LogRefused(itemID)) return false;
  if (value < 0) {
    Logger::Error("发放数量不能为负数 itemID=" + std::to_string(itemID));
    return false;
  }
  if (itemID == kJade || itemID == kPower || itemID == kMagic) {
    Ent::PlayerEntity* player = Player();
    if (!player) return false;
    if (itemID == kJade) return player->AddCoinJade(value);
    if (itemID == kPower) return player->AddCoinPower(value);
    return player->AddCoinMagic(value);
  }
  Ent::PlayerBagEntity* bag = Bag();
  return bag && bag->AddItemNumByItemID(itemID, value);
}

bool ItemManager::CreditEarnings(const Ent::SkillEarnings& record) {
  Ent::PlayerEntity* player = Player();
  if (!player) {
    Logger::Error("ItemManager: no player record; the reward is not credited");
    return false;
  }
  auto sum = [](int32_t a, int32_t b) { return static_cast<int32_t>(std::min<int64_t>(int64_t{a} + b, INT32_MAX)); };
  if (record.magicNum > 0) {
    player->coinMagic = sum(player->coinMagic, record.magicNum);
    player->maxGetCoinMagic = sum(player->maxGetCoinMagic, record.magicNum);
  }
  if (record.jadeNum > 0) {
    player->coinJade = sum(player->coinJade, record.jadeNum);
    player->maxGetCoinJade = sum(player->maxGetCoinJade, record.jadeNum);
  }
  if (record.powerNum > 0) player->coinPower = sum(player->coinPower, record.powerNum);
  const std::pair<int, int> bagged[] = {
      {record.keyID, record.keyNum}, {record.ticketID, record.ticketNum}, {record.lingqidanID, record.lingqidanNum}};
  for (const auto& [id, num] : bagged)
    if (num > 0) AddPlayerCoinByID(id, num);
  return true;
}

int ItemManager::GetPlayerCoinByItemId(int itemID) const {
  const auto* row = ItemRow(itemID);
  if (!row) return 0;
  const Ent::PlayerEntity* player = Player();
  const Ent::PlayerBagEntity* bag = Bag();
  switch (row->itemType) {
    case 1: return player ? player->coinPower : 0;
    case 2: return player ? player->coinMagic : 0;
    case 3: return player ? player->coinJade : 0;
    case 4:
    case 5: return bag ? bag->GetItemNumByItemID(itemID) : 0;
    case 6: Logger::Info("掉落礼包"); return 0;
    case 8: Logger::Info("掉落物品"); return 0;
    default: return 0;
  }
}

int ItemManager::GetItemPower(const std::string& json) {
  if (!m_powerEntity) {
    const auto* weights = ItemRow(1000);
    if (!weights) {
      // Without weights nothing weighs anything; asked again once the row is there.
      Logger::Error("无法找到战力权重物品 itemID=1000");
      return 0;
    }
    m_powerEntity.emplace();
    m_powerEntity->InitFromJSON(weights->ToString());
  }
  Ent::Entity block;
  block.InitFromJSON(json);
  return Ent::Entity::GetEntityPower(&block, &*m_powerEntity);
}

namespace {

template <class Names>
std::vector<Items::PropertyItemInfo> PlayerRows(const Names& names) {
  const Ent::PlayerEntity* player = Player();
  std::vector<Items::PropertyItemInfo> rows;
  for (const auto& n : names) {
    Items::PropertyItemInfo row;
    row.Name = std::string(n.name);
    if (player) row.Value = std::max(0, player->wizardEntity.*(n.block));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::vector<ItemManager::PropertyItemInfo> ItemManager::GetPlayerDefaultPropertys() const {
  return PlayerRows(Items::kDefaultNames);
}

std::vector<ItemManager::PropertyItemInfo> ItemManager::GetPlayerAdditionPropertys() const {
  return PlayerRows(Items::kAdditionNames);
}

std::vector<ItemManager::PropertyItemInfo> ItemManager::GetQiangHuaDefaultPropertys(const CsvItem* csvItem,
                                                                                     const CsvItem* tipsItem) const {
  std::vector<PropertyItemInfo> rows;
  if (!csvItem) return rows;
  Ent::EquipmentComponentEntity* slots = Slots();
  const CsvEquipUp* cur = slots ? slots->GetQianghuaCsvEquiptUp(csvItem->itemType, false) : nullptr;
  const CsvEquipUp* next = nullptr;
  if (cur && cur->nextID > 0) next = Framework::DataConfig::DataManager::Instance()->GetEquipUpById(cur->nextID);
  for (const auto& n : Items::kDefaultNames) {
    if (cur && cur->lv != 0 && cur->*(n.row) > 0) {
      PropertyItemInfo& row = GetPropertyInfo(rows, n.name);
      row.Value += cur->*(n.row);
      if (next && next->*(n.row) > 0) row.NextValue += tipsItem ? cur->*(n.row) : next->*(n.row);
    }
    if (cur && cur->lv == 0 && next && next->*(n.row) > 0) {
      PropertyItemInfo& row = GetPropertyInfo(rows, n.name);
      if (!tipsItem) row.NextValue += next->*(n.row);
    }
    if (csvItem->*(n.row) > 0) {
      PropertyItemInfo& row = GetPropertyInfo(rows, n.name);
      row.Value += csvItem->*(n.row);
      if (tipsItem) {
        row.NextValue += tipsItem->*(n.row);
        row.isShowUp = true;
      } else {
        row.NextValue += csvItem->*(n.row);
      }
    }
  }
  return rows;
}

std::vector<ItemManager::PropertyItemInfo> ItemManager::GetJingLianAddtPropertys(const CsvItem* csvItem,
                                                                                 const CsvItem* tipsItem) const {
  std::vector<PropertyItemInfo> rows;
  if (!csvItem) return rows;
  Ent::EquipmentComponentEntity* slots = Slots();
  const Ent::CsvEquiptComp* flags = slots ? slots->GetEquiptComp(csvItem->itemType) : nullptr;
  const CsvEquipUp* cur = slots ? slots->GetJingLianCsvEquiptUp(csvItem->itemType, false) : nullptr;
  const CsvEquipUp* next = nullptr;
  if (cur && cur->nextID > 0) next = Framework::DataConfig::DataManager::Instance()->GetEquipUpById(cur->nextID);
  for (const auto& n : Items::kAdditionNames) {
    if (flags && cur && flags->*(n.flag) && cur->*(n.row) > 0) {
      PropertyItemInfo& row = GetPropertyInfo(rows, n.name);
      row.Value += cur->*(n.row);
      if (next && next->*(n.row) > 0) row.NextValue += tipsItem ? cur->*(n.row) : next->*(n.row);
    }
    if (csvItem->*(n.row) > 0) {
      PropertyItemInfo& row = GetPropertyInfo(rows, n.name);
      row.Value += csvItem->*(n.row);
      if (!tipsItem) {
        row.NextValue += csvItem->*(n.row);
      } else if (tipsItem->*(n.row) > 0) {
        row.NextValue += tipsItem->*(n.row);
        row.isShowUp = true;
      }
    }
  }
  return rows;
}

std::vector<ItemManager::PropertyItemInfo> ItemManager::GetCompPropertyInfoList(const Ent::CsvEquiptComp& comp,
                                                                                const CsvEquipUp& equipUp,
                                                                                const CsvItem* equiptItem) const {
  std::vector<PropertyItemInfo> rows;
  for (const auto& n : Items::kAdditionNames) {
    if (!(comp.*(n.flag))) continue;
    PropertyItemInfo row;
    row.Name = std::string(n.name);
    row.Value = equipUp.*(n.row);
    if (equiptItem && equiptItem->*(n.row) > 0) row.Value += equiptItem->*(n.row);
    rows.push_back(std::move(row));
  }
  return rows;
}

ItemManager::PropertyItemInfo& ItemManager::GetPropertyInfo(std::vector<PropertyItemInfo>& infoList,
                                                            std::string_view itemName) {
  for (PropertyItemInfo& row : infoList)
    if (row.Name == itemName) return row;
  PropertyItemInfo row;
  row.Name = std::string(itemName);
  infoList.push_back(std::move(row));
  return infoList.back();
}

int ItemManager::GetEquiptValueByName(std::string_view name, const Framework::DataConfig::BasicAttribute& row) {
  for (const auto& n : Items::kAdditionNames)
    if (n.name == name) return row.*(n.row);
  return 0;
}

void ItemManager::ClearPoolChildCount(Framework::Pool::ObjectPool* objPool, engine::GameObject* poolTransform) {
  if (!objPool || !poolTransform) return;
  // Collected first: a returned cell leaves this parent.
  std::vector<engine::GameObject*> cells;
  for (size_t i = 0; i < poolTransform->childCount(); ++i) {
    engine::GameObject* child = poolTransform->GetChild(i);
    if (child && child->activeSelf() && child->GetComponent<Framework::Pool::PooledObject>()) cells.push_back(child);
  }
  for (engine::GameObject* cell : cells) objPool->ReturnObject(cell);
}

std::string ItemManager::GetItemTypeText(int type) {
  switch (type) {
    case 1: return "体力";
    case 2: return "修为";
    case 3: return "灵玉";
    case 4: return "现金";
    case 5: return "道具";
    case 6: return "礼包";
    case 10: return "武器";
    case 11: return "头盔";
    case 12: return "胸甲";
    case 13: return "腰带";
    case 14: return "护手";
    case 15: return "靴子";
    default: return "";
  }
}

std::string ItemManager::GetItemQualityColor(int itemQuality) {
  switch (itemQuality) {
    case 1: return "#7DB9E7FF";
    case 2: return "#0DC900FF";
    case 3: return "#1B61DBFF";
    case 4: return "#dd21f9FF";
    case 5: return "#ff6c00FF";
    default: return "#00547DFF";
  }
}

}  // namespace Game::Scripts::Game::Manager
