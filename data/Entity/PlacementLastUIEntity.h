/*
 * Keeps a player id and a set of integers that start at zero, are loaded by the keyed constructor
 * and return to zero in registerByLocal.
 */
#pragma once
// The last steps reached in the opening sequence. Saved, never sent.
#include <cstdint>
#include <string>

#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class PlacementLastUIEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(PlacementLastUIEntity)

  explicit PlacementLastUIEntity(const std::string& key) { initByLocal(key); }

  void registerByLocal() override;
  void SetManHuaID(int32_t id) { ManHuaUI = id; }

  std::string PlayerID;
  // A new value here also needs an entry in Schema() and a reset in registerByLocal.
  int32_t LiKaUI = 0, JiaZaiUI = 0, ManHuaUI = 0, SelectSkill = 0, GameOver = 0, GuangKaJinDu = 0, UpgradeUI = 0,
          JingLianDengJi = 0, QiangHuaDengJi = 0, JiNengDengJi = 0, JiangHu = 0, QuestUI = 0;
};

}  // namespace Game::Scripts::Entity
