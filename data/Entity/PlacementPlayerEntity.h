#pragma once
// A snapshot of the player's state for the usage statistics.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class PlacementPlayerEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(PlacementPlayerEntity)

  explicit PlacementPlayerEntity(const std::string& key) { initByLocal(key); }

  void registerByLocal() override;
  // The base load, then the start of this run.
  void initByLocal(const std::string& key) override;

  // The purpose label of a rewarded video's placement (empty for an unlisted one).
  void SetPlacementId(const std::string& placementId);
  // The personal goal and whether it is reached, by the quest record's count for its kind.
  void SetTargetQuest(const Framework::DataConfig::CsvQuest& quest, int32_t finishNum);
  // Refreshes the snapshot from the player data.
  void SetInfo();
  // SetInfo, then the three chunks sent as "PlacementPlayerEntity_0" to "_2": JSON objects with
  // the player id and the display names of the fields.
  std::vector<std::string> GetJSON();

  std::string PlayerID;
  int32_t WanJiaDengJi = 0;
  std::string JiNengDengJi;
  int32_t XiuWeiShengYu = 0;
  int32_t LingYuShengYu = 0;
  int32_t TiLiShengYu = 0;
  std::string GuanKaJinDu;
  std::string QiangHuaDengJi;
  std::string JingLianDengJi;
  std::string XiLianDengJi;
  std::string MuBiaoRenWu;
  std::string FuBenCiShu;
  std::string BaoXianKaQi;
  std::string GuangGaoDianJi;
  int32_t GuangGaoWanBo = 0;
  std::string ShangXianShiJian;
  std::string GengXinShiJian;
  std::string ZaiXianShiJian;

 private:
  int64_t _tiks = 0;  // the run's start, in 100 ns units
};

}  // namespace Game::Scripts::Entity
