#pragma once
// The upgrade state of the six equipment slots: enhance and refine levels, re-roll counts and the
// re-roll flag sets. It belongs to the slot, so it stays when the worn item changes.
#include <cstdint>
#include <optional>
#include <string>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"
#include "data/Entity/CsvEquiptComp.h"

namespace Game::Scripts::Entity {

class EquipmentComponentEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(EquipmentComponentEntity)

  void registerByLocal() override;
  void initByLocal(const std::string& key) override;

  uint32_t GetQiangHuaLevel(int itemType) const;
  uint32_t GetJingLianLevel(int itemType) const;
  CsvEquiptComp* GetEquiptComp(int itemType);
  // The slot's step row at its level (or the next level); null, logged, when there is none.
  const Framework::DataConfig::CsvEquipUp* GetQianghuaCsvEquiptUp(int itemType, bool isNext) const;
  const Framework::DataConfig::CsvEquipUp* GetJingLianCsvEquiptUp(int itemType, bool isNext) const;
  // The refine row keeping only the additional attributes whose flag is on for the slot.
  Framework::DataConfig::CsvEquipUp GetJingLianEquipUp(const Framework::DataConfig::CsvEquipUp& row, int itemType);

  void setMaxLevel(uint32_t level) { maxLevel = level; }

  uint32_t qianghuaWuQi = 0, qianghuaTouKui = 0, qianghuaXiongJia = 0, qianghuaYaoDai = 0, qianghuaHuShou = 0,
           qianghuaXueZi = 0;
  uint32_t xilianWuQi = 0, xilianTouKui = 0, xilianXiongJia = 0, xilianYaoDai = 0, xilianHuShou = 0, xilianXueZi = 0;
  uint32_t jinglianWuQi = 0, jinglianTouKui = 0, jinglianXiongJia = 0, jinglianYaoDai = 0, jinglianHuShou = 0,
           jinglianXueZi = 0;
  CsvEquiptComp csvWuQi, csvTouKui, csvXiongJia, csvYaoDai, csvHuShou, csvXueZi;

 private:
  const Framework::DataConfig::CsvEquipUp* FindStep(int itemType, uint32_t level, int minId) const;
  void StoreSlotBlocks(int itemType);

  uint32_t maxLevel = 200;
};

}  // namespace Game::Scripts::Entity
