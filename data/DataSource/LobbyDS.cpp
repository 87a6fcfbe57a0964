/*
 * Loads the player's saved entities once per run, saves them through one shared path and folds
 * three of them into the lead's fight unit. InIt checks the stored keys, loads, saves, builds the
 * unit and then subscribes to refresh requests. Its flag keeps the save order empty and the quit
 * save idle until then. Saving steps aside while a ledger action is open, and a refresh asked for
 * during a fight-unit hold runs when the hold ends.
 */
#include "data/DataSource/LobbyDS.h"

#include "data/DataSource/DsKey.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/SettingManager.h"
#include "data/DataSource/StoreDamage.h"
#include "data/DataSource/UnitEntityManger.h"
#include "data/Entity/EquipmentComponentEntity.h"
#include "data/Entity/EquipmentEntity.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/MainWarEntity.h"
#include "data/Entity/PlacementLastUIEntity.h"
#include "data/Entity/PlacementPlayerEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SignInEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/TiaoXiEntity.h"
#include "data/Events.h"
#include "framework/Manager/EventManager.h"

namespace Framework::DataSource {

using namespace Game::Scripts::Entity;

// Constructor and destructor are defined here because the header only forward-declares the entity
// classes, and unique_ptr needs the complete types to delete them.
LobbyDS::LobbyDS() = default;
LobbyDS::~LobbyDS() = default;

void LobbyDS::InIt() {
  if (ininYes_) return;
  // Set before the loads, so a nested call returns at once and SaveOrder already answers the full
  // list for the save below.
  ininYes_ = true;
  CheckStoredKeys();
  LoadEntities();
  // One transaction for everything the loads left to write: a new player's fourteen entities,
  // defaults replacing a damaged text, and what the loads changed (daily resets, this run's start).
  saveAll();
  refreshMainPlayerForFight();
  if (auto* bus = Manager::EventManager::Instance()) {
    bus->AddListener(Events::RefreshMainPlayerForFight, this, &LobbyDS::refreshMainPlayerForFight);
  }
}

void LobbyDS::CheckStoredKeys() {
  SettingManager* settings = SettingManager::Instance();
  if (!settings) return;
  // A key holding an empty text reads as absent too: its entity would start over.
  auto held = [settings](const char* key) { return !settings->ValueText(key).empty(); };
  std::string missing;
  bool any = false;
  for (const char* key : DsKey::Entities) {
    if (held(key))
      any = true;
    else
      missing += std::string(missing.empty() ? "\"" : ", \"") + key + "\"";
  }
  // A store with progress in it but no entity at all lost them too.
  any = any || held(SignInEntity::lastLogin) ||
        held(Game::Scripts::Game::Manager::GameLevelDataManager::kLevelKey);
  // On a first run no key is held, so `any` stays false and nothing is reported. With thirteen
  // entity keys held and one empty, `any` is true and `missing` names that one.
  if (!any || missing.empty()) return;
  StoreDamage::Report("Saved data lacks " + missing + " beside the player's other data; it starts from first-run defaults");
}

void LobbyDS::LoadEntities() {
  // Lives until this function returns, so it spans every load and is gone before InIt saves.
  UnitEntityManger::FirstWriteHold hold;
  // Each load registers its entity with the manager, so the registry keeps this order too.
  mainPlayer_ = std::make_unique<PlayerEntity>();
  mainPlayer_->initByLocal(DsKey::PlayerMain);
  skillData_ = std::make_unique<SkillEntity>();
  skillData_->initByLocal(DsKey::PlayerSkill);
  MainEquipment_ = std::make_unique<EquipmentEntity>();
  MainEquipment_->initByLocal(DsKey::PlayerEquip);
  mainBag_ = std::make_unique<PlayerBagEntity>();
  mainBag_->initByLocal(DsKey::PlayerBag);
  mainWar_ = std::make_unique<MainWarEntity>(DsKey::PlayerMainWar);
  MainEquipmentComponent_ = std::make_unique<EquipmentComponentEntity>();
  // The level limit is set before the stored data is read, so the load already runs with 200.
  MainEquipmentComponent_->setMaxLevel(200);
  MainEquipmentComponent_->initByLocal(DsKey::PlayerEquipComp);
  mainSundry_ = std::make_unique<MainSundryEntity>();
  mainSundry_->initByLocal(DsKey::PlayerSundry);
  SignInData_ = std::make_unique<SignInEntity>();
  SignInData_->initByLocal(DsKey::SignInNum);
  mainQuest_ = std::make_unique<MainQuestEntity>();
  mainQuest_->initByLocal(DsKey::MainQuest);
  tiaoxiEntity_ = std::make_unique<TiaoXiEntity>();
  tiaoxiEntity_->initByLocal(DsKey::tiaoxi);
  functionOpenEntity_ = std::make_unique<FunctionOpenEntity>();
  functionOpenEntity_->initByLocal(DsKey::FunctionOpen);
  lastUIEntity_ = std::make_unique<PlacementLastUIEntity>(DsKey::PlacementLastUIEntity);
  placementEntity_ = std::make_unique<PlacementPlayerEntity>(DsKey::PlacementPlayerEntity);
  umInfoEntity_ = std::make_unique<PlacementUMInfoEntity>(DsKey::PlacementUMInfoEntity);
}

// Not the load order: mainWar_ is loaded fifth but stands tenth here. The pointers stay owned by
// this object.
std::vector<UnitEntity*> LobbyDS::SaveOrder() const {
  if (!ininYes_) return {};
  return {mainPlayer_.get(), skillData_.get(),   MainEquipment_.get(), mainBag_.get(),
          MainEquipmentComponent_.get(), mainSundry_.get(), SignInData_.get(), mainQuest_.get(),
          tiaoxiEntity_.get(), mainWar_.get(), functionOpenEntity_.get(), lastUIEntity_.get(),
          placementEntity_.get(), umInfoEntity_.get()};
}

// True can also mean that the save was left to an open action, not that anything has been written
// yet.
bool LobbyDS::saveAll() {
  // Inside a player action its commit saves the entities, with the rest of the action.
  if (Ledger* ledger = Ledger::Existing(); ledger && ledger->IsOpen()) return true;
  UnitEntityManger* saver = UnitEntityManger::Instance();
  return saver ? saver->SaveEverything().ok : UnitEntityManger::Save(SaveOrder()).ok;
}

void LobbyDS::SaveApplicationQuit() {
  if (!ininYes_) return;
  // A claim still waiting is settled first, so what it holds lands whole.
  if (Ledger* ledger = Ledger::Existing()) ledger->SettleAll(Ledger::SettleReason::Quit);
  // Comes after the settling because a hold still open would make saveAll return without writing.
  saveAll();
}

void LobbyDS::refreshMainPlayerForFight() {
  if (!mainPlayer_) return;
  if (fightUnitHeld_) {
    refreshWaiting_ = true;
    return;
  }
  // Must come before the blocks are added: they go on top of the fresh unit, and without the
  // rebuild a second refresh would add them twice.
  mainPlayer_->UpdateSkillWizardId(mainPlayer_->wizardIdForLv);
  _eList.clear();
  for (UnitEntity* source : std::initializer_list<UnitEntity*>{skillData_.get(), MainEquipment_.get(),
                                                               MainEquipmentComponent_.get()}) {
    if (source) _eList.push_back(source->countEntityForFight());
  }
  for (const Entity& block : _eList) Entity::AddEntityToAnother(&block, &mainPlayer_->wizardEntity);
  // Inside an open ledger scope this event waits for the scope's end, so listeners may run later
  // than this call.
  Ledger::Announce(Events::SyncMainPlayer);
}

// Several refreshes during one hold collapse into a single rebuild at release. The held flag is
// stored first, since the refresh would otherwise only mark itself as waiting again.
void LobbyDS::HoldFightUnit(bool held) {
  fightUnitHeld_ = held;
  if (held || !refreshWaiting_) return;
  refreshWaiting_ = false;
  refreshMainPlayerForFight();
}

}  // namespace Framework::DataSource
