#pragma once
// Lifetime counters of rewarded videos by purpose and of openings of tracked views.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataSource/UnitEntity.h"

namespace Game::Scripts::Entity {

class PlacementUMInfoEntity : public Framework::DataSource::UnitEntity {
  GAME_PERSISTED_ENTITY(PlacementUMInfoEntity)

  explicit PlacementUMInfoEntity(const std::string& key) { initByLocal(key); }

  void registerByLocal() override;

  // Counts a rewarded video under its placement's purpose, and in `allTime`.
  void OnAdvertisementReward(const std::string& placementId);
  // Counts an opening of a tracked view and sends it at once; other names do nothing.
  void ShowOpenUI(const std::string& uiName);
  // The two chunks sent as "PlacementUMInfoEntity_0" and "_1": the counters of rewarded videos
  // as JSON objects with the player id and the display names of the counters.
  std::vector<std::string> GetJSON() const;

  std::string PlayerID;
  int32_t WinDouble = 0, LeadReBirth = 0, BaoXiangTime = 0, MuBaoXiangDouble = 0, YinBaoXiangDouble = 0,
          JinBaoXiangDoublet = 0, BaoXiangDoublet1 = 0, BaoXiangDoublet2 = 0, BaoXiangDoublet3 = 0,
          BaoXiangDoublet4 = 0, TiaoXiTuPo = 0, AddPower = 0, RetreatEarnings = 0, OffLine = 0, DoubleTime = 0,
          BaptizeEquipment = 0, LevelUp = 0, AttackUp = 0, SignInDouble = 0, Mytarget = 0, allTime = 0;
  int32_t OpenShiLian = 0, OpenShouWei = 0, OPenZhenMoTa = 0, OpenGuMu = 0, EnterGame = 0, Main_SkillView = 0,
          PlayerUpgradeView = 0, EquiptJingLianView = 0, EquiptQianHuaView = 0, PlayerPropertyView = 0,
          Main_JianghuView = 0, Main_BaoxiangView = 0, TiaoXiView = 0, QuestView = 0, SignInView = 0,
          DoubleShouYiView = 0, BiGuanShouYiView = 0;
};

}  // namespace Game::Scripts::Entity
