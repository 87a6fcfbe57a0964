#pragma once
// Creates, loads and holds the fourteen persisted entities for the whole run, and builds the
// lead's fight unit from their attribute blocks. Every other part reaches the player's data here.
#include <memory>
#include <string>
#include <vector>

#include "data/Entity/Entity.h"
#include "framework/Common/MonoSingleton.h"

namespace Game::Scripts::Entity {
class PlayerEntity;
class SkillEntity;
class EquipmentEntity;
class PlayerBagEntity;
class MainWarEntity;
class EquipmentComponentEntity;
class MainSundryEntity;
class SignInEntity;
class MainQuestEntity;
class TiaoXiEntity;
class FunctionOpenEntity;
class PlacementLastUIEntity;
class PlacementPlayerEntity;
class PlacementUMInfoEntity;
}  // namespace Game::Scripts::Entity

namespace Framework::DataSource {

class UnitEntity;

class LobbyDS final : public Common::MonoSingleton<LobbyDS> {
 public:
  LobbyDS();
  ~LobbyDS() override;

  // Once: creates and loads the entities in their fixed order, writes what the loads left to
  // write in one transaction, builds the fight unit and listens for "RefreshMainPlayerForFight".
  void InIt();
  bool ininYes() const { return ininYes_; }
  // Saves the entities whose text changed, with everything else not yet stored (the savers'
  // extras, values a failed commit left), in one transaction; false when it failed (logged), and
  // then nothing of it landed. Inside a player action it leaves the saving to the action's commit.
  bool saveAll();
  // At quit; nothing before InIt.
  void SaveApplicationQuit();
  // Rebuilds the lead's fight unit from its unit row plus the skill, equipment and slot blocks,
  // then dispatches "SyncMainPlayer". While a battle's lead fights with the unit (held), the
  // rebuild waits for the hold's end: a new unit starts empty (no life), and the lead must go on
  // with the one it entered the battle with.
  void refreshMainPlayerForFight();
  void HoldFightUnit(bool held);
  bool fightUnitHeld() const { return fightUnitHeld_; }

  Game::Scripts::Entity::PlayerEntity* mainPlayer() const { return mainPlayer_.get(); }
  Game::Scripts::Entity::SkillEntity* skillData() const { return skillData_.get(); }
  Game::Scripts::Entity::EquipmentEntity* MainEquipment() const { return MainEquipment_.get(); }
  Game::Scripts::Entity::PlayerBagEntity* mainBag() const { return mainBag_.get(); }
  Game::Scripts::Entity::MainWarEntity* mainWar() const { return mainWar_.get(); }
  Game::Scripts::Entity::EquipmentComponentEntity* MainEquipmentComponent() const {
    return MainEquipmentComponent_.get();
  }
  Game::Scripts::Entity::MainSundryEntity* mainSundry() const { return mainSundry_.get(); }
  Game::Scripts::Entity::SignInEntity* SignInData() const { return SignInData_.get(); }
  Game::Scripts::Entity::MainQuestEntity* mainQuest() const { return mainQuest_.get(); }
  Game::Scripts::Entity::TiaoXiEntity* tiaoxiEntity() const { return tiaoxiEntity_.get(); }
  Game::Scripts::Entity::FunctionOpenEntity* functionOpenEntity() const { return functionOpenEntity_.get(); }
  Game::Scripts::Entity::PlacementLastUIEntity* lastUIEntity() const { return lastUIEntity_.get(); }
  Game::Scripts::Entity::PlacementPlayerEntity* placementEntity() const { return placementEntity_.get(); }
  Game::Scripts::Entity::PlacementUMInfoEntity* umInfoEntity() const { return umInfoEntity_.get(); }

  // The fourteen in their save order (empty before InIt).
  std::vector<UnitEntity*> SaveOrder() const;
  const std::vector<Game::Scripts::Entity::Entity>& eList() const { return _eList; }

  std::string nowState;

 private:
  // A store that holds the player's data but lacks some of the entities' keys is damaged: found
  // (and its copy kept) before the loads replace them with defaults.
  void CheckStoredKeys();
  void LoadEntities();
  std::unique_ptr<Game::Scripts::Entity::PlayerEntity> mainPlayer_;
  std::unique_ptr<Game::Scripts::Entity::SkillEntity> skillData_;
  std::unique_ptr<Game::Scripts::Entity::EquipmentEntity> MainEquipment_;
  std::unique_ptr<Game::Scripts::Entity::PlayerBagEntity> mainBag_;
  std::unique_ptr<Game::Scripts::Entity::MainWarEntity> mainWar_;
  std::unique_ptr<Game::Scripts::Entity::EquipmentComponentEntity> MainEquipmentComponent_;
  std::unique_ptr<Game::Scripts::Entity::MainSundryEntity> mainSundry_;
  std::unique_ptr<Game::Scripts::Entity::SignInEntity> SignInData_;
  std::unique_ptr<Game::Scripts::Entity::MainQuestEntity> mainQuest_;
  std::unique_ptr<Game::Scripts::Entity::TiaoXiEntity> tiaoxiEntity_;
  std::unique_ptr<Game::Scripts::Entity::FunctionOpenEntity> functionOpenEntity_;
  std::unique_ptr<Game::Scripts::Entity::PlacementLastUIEntity> lastUIEntity_;
  std::unique_ptr<Game::Scripts::Entity::PlacementPlayerEntity> placementEntity_;
  std::unique_ptr<Game::Scripts::Entity::PlacementUMInfoEntity> umInfoEntity_;
  bool ininYes_ = false;
  std::vector<Game::Scripts::Entity::Entity> _eList;
  bool fightUnitHeld_ = false;
  bool refreshWaiting_ = false;
};

}  // namespace Framework::DataSource
