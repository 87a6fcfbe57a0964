#pragma once
// The upgrade state of the six equipment slots: enhance and refine levels, re-roll counts and the
// re-roll flag sets. It belongs to the slot, so it stays when the worn item changes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"
#include "data/Entity/CsvEquiptComp.h"
#include "data/Manager/ItemDisplay.h"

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

  // A bought step: the slot's level becomes the row's, its block the row (the refine screen
  // passes the filtered row); the fight unit is rebuilt.
  void UpgradeQianHuaEquipt(int itemType, const Framework::DataConfig::CsvEquipUp& csvEquipUp);
  void UpgradeJingLianEquipt(const Framework::DataConfig::CsvEquipUp& csvEquipUp, int itemType);
  // How many levels the player can buy at once for the slot of `csvItem` (at most 10, never
  // past level 200 or the player's level), priced in the next step's item (`priceItemId`; a
  // later level priced otherwise ends it), with the last quoted row. When the first level is out
  // of reach the quote holds only its price.
  Items::EquiptUpgradeInfo SetQianghuaTextInfo(const Framework::DataConfig::CsvItem& csvItem) const;
  Items::EquiptUpgradeInfo SetJinLianTextInfo(const Framework::DataConfig::CsvItem& csvItem) const;
  // One re-roll of a slot's flags from its pool row (20001 + 1000 x (type - 10)); counts the
  // re-roll but keeps the flags. Without a pool row (logged) the current flags come back and
  // nothing is counted.
  CsvEquiptComp GetRandomEquiptComp(int itemType);
  // How many attributes a re-roll draws for a roll of 1 to 100 from a pool of `poolSize`, with
  // `rerollsBefore` re-rolls made for the slot.
  static int DrawCount(int roll, int poolSize, uint32_t rerollsBefore);
  // Keeps a re-roll: the slot's flags and its refine block change.
  void SetEquiptComp(const CsvEquiptComp& comp, int itemType);
  // The display names of the additional attributes above 0 in `csvUp`, in display order.
  std::vector<std::string> GetAdditionKeys(const Framework::DataConfig::CsvEquipUp& csvUp) const;
  // Removes and answers one uniformly chosen element (-1 for an empty list).
  static int GetRandomNum(std::vector<int>& list);
  // "武器" and the six levels (re-roll counts) in slot order joined by "-", for the statistics.
  std::string QianghuaTostring() const;
  std::string JingLianTostring() const;
  std::string XilianTostring() const;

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
  Items::EquiptUpgradeInfo Quote(const Framework::DataConfig::CsvItem& csvItem, bool refine) const;
  uint32_t* Level(int itemType, bool refine);
  uint32_t* Rerolls(int itemType);
  static void Dispatch();

  uint32_t maxLevel = 200;
};

}  // namespace Game::Scripts::Entity
