#pragma once
// The bag: private copies of the item rows the player owns and does not wear.
#include <cstdint>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

enum class ItemSort : int { None = 0, SoreDefault = 1, SoreQuality = 2 };

class PlayerBagEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(PlayerBagEntity)

  static constexpr int32_t kMaxCount = 200;

  void registerByLocal() override;

  ItemSort sortItem = ItemSort::SoreDefault;
  std::vector<Framework::DataConfig::CsvItem> m_allItemList;
  int32_t m_maxCount = kMaxCount;
  bool lanIsOn = true;
  bool ziIsOn = false;
  bool chengIsOn = false;
  int32_t maxGetOrangeEquipt = 0;
  int32_t maxDecompositionEquipment = 0;
};

}  // namespace Game::Scripts::Entity
