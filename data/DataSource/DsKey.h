#pragma once
// Preference keys of the persisted entities.
namespace Framework::DataSource {

struct DsKey {
  static constexpr const char* PlayerMain = "PlayerMain";
  static constexpr const char* PlayerSkill = "PlayerSkill";
  static constexpr const char* PlayerEquip = "PlayerEquip";
  static constexpr const char* PlayerBag = "PlayerBag";
  static constexpr const char* PlayerMainWar = "PlayerMainWar";
  static constexpr const char* PlayerEquipComp = "PlayerEquipComp";
  static constexpr const char* PlayerSundry = "PlayerSundry";
  static constexpr const char* SignInNum = "SignInNum";
  static constexpr const char* MainQuest = "MainQuest";
  static constexpr const char* tiaoxi = "tiaoxi";
  static constexpr const char* FunctionOpen = "FunctionOpen";
  static constexpr const char* PlacementLastUIEntity = "PlacementLastUIEntity";
  static constexpr const char* PlacementPlayerEntity = "PlacementPlayerEntity";
  static constexpr const char* PlacementUMInfoEntity = "PlacementUMInfoEntity";
  // Where an entity text that could not be read is kept for rescue.
  static constexpr const char* CorruptSuffix = ".corrupt";

  // The fourteen, in their load order: a store that holds any of them holds all (the first start
  // writes them in one transaction).
  static constexpr const char* Entities[] = {PlayerMain, PlayerSkill, PlayerEquip, PlayerBag, PlayerMainWar,
                                             PlayerEquipComp, PlayerSundry, SignInNum, MainQuest, tiaoxi,
                                             FunctionOpen, PlacementLastUIEntity, PlacementPlayerEntity,
                                             PlacementUMInfoEntity};
};

}  // namespace Framework::DataSource
