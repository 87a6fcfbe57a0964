/*
 * Start begins a routine that loads the configuration and ends by creating the player; until then
 * Update returns at once because mainPlayer is null. Afterwards each frame advances the actor
 * first and then hands its body to the camera rig. The player is set up through
 * initWizardAnimation, not initWizardActor, so its unit's cooldown and death callbacks are not
 * bound to it. clearMap undoes createMainActor and also runs on destruction.
 */
#include "prototype/Map/MapRunControll.h"

#include <cmath>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/Entity/WizardEntity.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetStore.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Utilities/Logger.h"
#include "prototype/Joy/GameJoystickMap.h"

namespace Game::Scripts::Wizard {

using Framework::Utilities::Logger;

const engine::FieldTable& MapRunControll::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<MapRunControll>()
                                              .Field("preTerrain", &MapRunControll::preTerrain)
                                              .Field("mJoystick", &MapRunControll::mJoystick)
                                              .Field("mainCamera", &MapRunControll::mainCamera);
  return table;
}

void MapRunControll::Start() { StartRoutine(LoadConfig()); }

engine::Routine MapRunControll::LoadConfig() {
  co_await engine::WaitSeconds{0.5f};
  auto* store = engine::AssetStore::Current();
  std::shared_ptr<engine::AssetRequest> request = store ? store->LoadAsync(kConfigPath) : nullptr;
  auto* bus = Framework::Manager::EventManager::Instance();
  // A null request skips the loop and, unless the configuration is loaded already, ends in the "is
  // missing" branch below.
  while (request && !request->isDone()) {
    if (bus) bus->DispatchEvent(Framework::Events::Loading_CSVProgress, request->progress());
    co_await engine::NextFrame{};
  }
  // The loop stops once the request is done, so the end value is sent here; a load finished at
  // once sends just this one.
  if (bus && request) bus->DispatchEvent(Framework::Events::Loading_CSVProgress, 1.0f);
  auto* data = Framework::DataConfig::DataManager::Instance();
  if (data->IsInit()) {
    // Reading the tables again would free the rows live units point at.
    Logger::Info("prototype runner: the configuration is loaded already and kept");
  } else if (auto text = request ? std::dynamic_pointer_cast<engine::TextAsset>(request->asset()) : nullptr) {
    if (!data->Init(text->text)) Logger::Error(std::string("prototype runner: ") + kConfigPath + " does not parse");
  } else {
    Logger::Error(std::string("prototype runner: ") + kConfigPath + " is missing");
  }
  // Given back only now, after Init has read the text.
  if (store && request) store->Release(kConfigPath);
  createMainActor();
}

void MapRunControll::createMainActor() {
  engine::GameObject* terrain = preTerrain.get();
  if (!terrain) return;
  engine::GameObject* point = terrain->FindByName("Lead");
  const auto* row = Framework::DataConfig::DataManager::Instance()->GetWizardById(kLeadUnit);
  if (!point || !row) {
    Logger::Error("prototype runner: " + std::string(point ? "no unit row 1001" : "the terrain has no \"Lead\"") +
                  "; no lead");
    return;
  }
  mainTerrain = preTerrain;
  auto unit = std::make_shared<Entity::WizardEntity>();
  unit->InitFromCsv(row);
  mainPlayer = std::make_shared<WizardActor>();
  mainPlayer->initWizardAnimation(unit, point->transform()->position());
  // State 1 lets a lead's updateActor call useSkill, which finds nobody while no target list is
  // set.
  mainPlayer->stateWizard = 1;
  mainPlayerGo = mainPlayer->mWizardBodyGo;
  if (auto* joystick = mJoystick.get()) mainPlayer->setGameJoystick(joystick);
}

void MapRunControll::Update() {
  if (!mainPlayer) return;
  mainPlayer->updateActor();
  if (auto* rig = mainCamera.get() ? mainCamera->GetComponent<engine::CameraRig>() : nullptr)
    rig->SetFollow(mainPlayerGo.get());
}

engine::Vector3 MapRunControll::CameraPlace(engine::Vector3 lead) const {
  return lead + engine::Vector3(distance * std::cos(roll) * std::cos(rot), distance * std::sin(roll),
                                distance * std::cos(roll) * std::sin(rot));
}

void MapRunControll::clearMap() {
  // Torn down before the pointer is dropped, because this also unbinds the joystick from the
  // actor.
  if (mainPlayer) mainPlayer->destroyWizardActor();
  mainPlayer.reset();
  mainPlayerGo = {};
  mainTerrain = {};
}

}  // namespace Game::Scripts::Wizard
