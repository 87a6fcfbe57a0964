#pragma once
// The six worn items, one per slot (index = item type - 10), and their fight blocks; the
// character screen's questions about equipment (feature locks, red dots, upgrades); three
// lifetime counters the statistics read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class EquipmentEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(EquipmentEntity)

  using CsvItem = Framework::DataConfig::CsvItem;

  EquipmentEntity() : m_playerEquiptList(6) {}

  void initByLocal(const std::string& key) override;
  // Stores the fight block of every worn item under "Entity_EquiptItem_" + its slot name.
  void SetDefaultItem();
  // Wears a copy of `item` in its slot; an item taken off goes out with "Player_CutEquipt"
  // (marked as having been in the bag). The caller takes the item out of the bag.
  void ChangeEquipment(const CsvItem* item);
  std::vector<std::optional<CsvItem>>& GetPlayerEquipmentList() { return m_playerEquiptList; }
  // The item worn in a slot type; null when the slot is empty.
  const CsvItem* WornItem(int itemType) const;
  bool PlayerHaveEquipt() const;
  // Would `csvItem` be an upgrade for its slot: any equipment for an empty slot, else only
  // strictly more combat power than the worn item.
  bool GetPowerItemResult(const CsvItem* csvItem) const;
  // Feature locks; the lock text goes into CanTip_qh / _jl / _xl.
  bool GetIsCanUse_qh();
  bool GetIsCanUse_jl();
  bool GetIsCanUse_xl();
  // On when a worn slot can buy its next enhance (refine) level now: the next step row exists,
  // the player holds its price in the item it is paid in, and the slot's level is not the
  // player's level.
  bool GetRedTip_qh();
  bool GetRedTip_jl();
  // Developer fill: wears the last item row of each slot with that quality and a level the
  // player has reached; what was worn is dropped.
  void SetPlayerEquitpList(int quality);
  // Developer clear: six empty slots without fight blocks, so the lead loses their strength too.
  void ClearPlayerEquitpList();

  std::vector<std::optional<CsvItem>> m_playerEquiptList;
  int32_t QiangHuaLv = 0;
  int32_t JingLianLv = 0;
  int32_t XiLianNum = 0;
  bool redTip_qh = false;
  bool redTip_jl = false;
  std::string CanTip_qh;
  std::string CanTip_jl;
  std::string CanTip_xl;

 private:
  bool RedTip(bool refine) const;
  void StoreBlock(const CsvItem& item);
  void EmptySlots();
  static void AnnounceChange();
};

}  // namespace Game::Scripts::Entity
