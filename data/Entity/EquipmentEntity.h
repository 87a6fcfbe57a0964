#pragma once
// The six worn items, one per slot (index = item type - 10), and their fight blocks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class EquipmentEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(EquipmentEntity)

  EquipmentEntity() : m_playerEquiptList(6) {}

  void initByLocal(const std::string& key) override;
  // Stores the fight block of every worn item under "Entity_EquiptItem_" + its slot name.
  void SetDefaultItem();
  bool PlayerHaveEquipt() const;

  std::vector<std::optional<Framework::DataConfig::CsvItem>> m_playerEquiptList;
  int32_t QiangHuaLv = 0;
  int32_t JingLianLv = 0;
  int32_t XiLianNum = 0;
  bool redTip_qh = false;
  bool redTip_jl = false;
  std::string CanTip_qh;
  std::string CanTip_jl;
  std::string CanTip_xl;
};

}  // namespace Game::Scripts::Entity
