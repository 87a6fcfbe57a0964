/*
 * Builds and runs one map at a time, driven by bus events. Entering a tower clears the old map,
 * places terrain and lead, and fills a queue of enemy units, which Update then empties one by one
 * onto the spawn points. The controller owns the actors through two lists, and each side is given
 * the other's list as its targets. Lead and joystick can turn up in either order, so both paths
 * end in bindJoystick. Bars and damage numbers are borrowed from pools and tracked until they are
 * returned, either by their own end events or by clearMap.
 */
#include "prototype/Map/MapController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/Pools/BattleHudViews.h"
#include "actors/Wizard/WizardMove.h"
#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Views/GameJoystickView.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/WizardEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/template/FieldTable.h"
#include "engine/template/Template.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"
#include "prototype/Events.h"
#include "prototype/Wizard/WizardHpBar.h"

namespace Game::Scripts::Wizard {

namespace Events = Framework::Events;
namespace Args = Game::EventArgs;
using Framework::Manager::EventManager;
using Framework::Utilities::Logger;
using Game::UIViews::HurtText::UIHurtTextView;

const engine::FieldTable& MapController::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<MapController>()
                                              .Field("parent2DGo", &MapController::parent2DGo)
                                              .Field("mainCamera", &MapController::mainCamera)
                                              .Field("preHpBar", &MapController::preHpBar)
                                              .Field("preHurtTxt", &MapController::preHurtTxt)
                                              .Field("distance", &MapController::distance)
                                              .Field("rot", &MapController::rot)
                                              .Field("roll", &MapController::roll);
  return table;
}

// Without a bus nothing is registered and listening_ stays false, which makes OnDestroy skip the
// removal. A listener added here needs its matching RemoveListener there.
void MapController::Awake() {
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->AddListener(Events::EnterMapByTower, this, &MapController::onEnterMapByTowerId);
  bus->AddListener(Events::GameJoystickReady, this, &MapController::onJoystickReady);
  bus->AddListener(Events::Wizard_Hurt, this, &MapController::onWizardHurt);
  bus->AddListener(Events::Wizard_Dead, this, &MapController::onWizardDead);
  bus->AddListener(Events::OnLiveSliderChangedValue, this, &MapController::onHpBarOver);
  listening_ = true;
}

void MapController::OnEnable() {
  // Enabling again after a disable keeps the existing pools; new ones would lose track of the
  // objects already handed out.
  if (poolHpBar) return;
  poolHpBar = std::make_unique<Framework::Pool::SceneObjectPool>(gameObject());
  poolHurtTxt = std::make_unique<Framework::Pool::SceneObjectPool>(gameObject());
  poolHpBar->SetTarget(std::static_pointer_cast<engine::Asset>(preHpBar.shared()));
  poolHurtTxt->SetTarget(std::static_pointer_cast<engine::Asset>(preHurtTxt.shared()));
}

void MapController::OnDestroy() {
  // The map is cleared first, while the pools still exist to take back its bars and numbers.
  clearMap();
  if (!listening_) return;
  listening_ = false;
  if (auto* bus = EventManager::Instance()) {
    bus->RemoveListener(Events::EnterMapByTower, this, &MapController::onEnterMapByTowerId);
    bus->RemoveListener(Events::GameJoystickReady, this, &MapController::onJoystickReady);
    bus->RemoveListener(Events::Wizard_Hurt, this, &MapController::onWizardHurt);
    bus->RemoveListener(Events::Wizard_Dead, this, &MapController::onWizardDead);
    bus->RemoveListener(Events::OnLiveSliderChangedValue, this, &MapController::onHpBarOver);
  }
}

void MapController::onEnterMapByTowerId(int towerId) {
  // A second entry replaces the map; it never stands beside the first.
  clearMap();
  // The order matters: createTerrain sets towerNow and mainTerrain, which the next two calls read.
  // The joystick view is opened last, when a lead may already be there for its ready event to
  // bind.
  createTerrain(towerId);
  createMainActor();
  createEnemy();
  Framework::Manager::ShowView(Game::UIViews::Joystick::GameJoystickView::Key);
}

void MapController::createTerrain(int towerId) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  towerNow = data ? data->GetTowerById(towerId) : nullptr;
  // An unknown tower is logged but does not stop the build: terrain and lead still appear, and
  // createEnemy returns early on the null row.
  if (!towerNow) Logger::Error("prototype map: no tower row " + std::to_string(towerId) + "; no enemies");
  auto* store = engine::AssetStore::Current();
  auto model = store ? store->Load<engine::TemplateAsset>(kMapModel) : nullptr;
  if (!model || !model->doc) {
    Logger::Error(std::string("prototype map: map model ") + kMapModel + " not found");
    return;
  }
  auto made = engine::Templates::Instantiate(model->doc, kMapModel, nullptr, engine::Vector3(0.0f),
                                             engine::Quaternion(1, 0, 0, 0));
  if (!made.root) {
    Logger::Error(std::string("prototype map: map model ") + kMapModel + " not made: " + made.error);
    return;
  }
  mainTerrain = engine::Ref<engine::GameObject>(made.root);
  // The spawn points in depth-first order, parents before their children.
  std::vector<const engine::GameObject*> stack{made.root};
  while (!stack.empty()) {
    const engine::GameObject* go = stack.back();
    stack.pop_back();
    if (go != made.root && go->name() == "EnemyPoint") vec3EnemyList.push_back(go->transform()->position());
    // Children are pushed last to first so that the first one is popped first. With children A and
    // B, A and its whole subtree are visited before B. This order decides which enemy stands
    // where, because spawnNext takes points from the front.
    for (size_t i = go->childCount(); i-- > 0;) stack.push_back(go->GetChild(i));
  }
}

void MapController::createMainActor() {
  engine::GameObject* terrain = mainTerrain.get();
  engine::GameObject* point = terrain ? terrain->FindByName("Lead") : nullptr;
  if (!point) {
    // Missing terrain returns without a message here, since createTerrain has already logged the
    // cause.
    if (terrain) Logger::Error(std::string("prototype map: ") + kMapModel + " has no \"Lead\"; no lead");
    return;
  }
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  if (!player) {
    Logger::Error("prototype map: no player data; no lead");
    return;
  }
  // The lead plays on a copy: the player's own unit keeps its skills, buffs, life and callbacks
  // for the battle.
  auto unit = std::make_shared<Entity::WizardEntity>(player->wizardEntity);
  mainPlayer = std::make_shared<WizardActor>();
  mainPlayer->initWizardActor(unit, point->transform()->position());
  // This points at the member list itself, which is still empty now and is filled later by
  // spawnNext.
  mainPlayer->setTargetList(&wizardEnemyList);
  mainPlayerGo = mainPlayer->mWizardBodyGo;
  wizardMainList.push_back(mainPlayer);
  createHpBar(mainPlayer);
  // Covers a joystick announced before this lead existed, for instance on a second map; otherwise
  // onJoystickReady does the binding.
  bindJoystick();
}

void MapController::createEnemy() {
  if (!towerNow) return;
  // towerNow is non-null only if createTerrain just got it from this same manager, which is why
  // data is used without a test.
  auto* data = Framework::DataConfig::DataManager::Instance();
  const std::vector<int>& list = towerNow->mosterList;
  // The list is flat pairs of unit id and count: {7, 2, 9, 1} queues units 7, 7 and 9. A last id
  // without a count is ignored, and a count of zero or less queues nothing.
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    const Framework::DataConfig::CsvWizard* row = data->GetWizardById(list[i]);
    if (!row) {
      Logger::Warning("prototype map: tower " + std::to_string(towerNow->towerId) + " lists unit " +
                      std::to_string(list[i]) + " without a row");
      continue;
    }
    for (int n = 0; n < list[i + 1]; ++n) {
      // A fresh entity per repeat, so enemies of the same row do not share one object.
      auto unit = std::make_shared<Entity::WizardEntity>();
      unit->InitFromCsv(row);
      queueEnemyLoadList.push_back(std::move(unit));
    }
  }
}

void MapController::Update() {
  if (mainPlayer) mainPlayer->updateActor();
  for (size_t i = 0; i < wizardEnemyList.size(); ++i) {
    // onWizardDead erases from this list. Should that happen inside updateActor, the index stays
    // usable where an iterator would not, and the copied pointer keeps the actor alive until its
    // call returns. The enemy that moves into the freed slot then waits until the next frame.
    std::shared_ptr<WizardActor> enemy = wizardEnemyList[i];
    enemy->updateActor();
  }
  if (queueEnemyLoadList.empty()) return;
  // Time adds up only while units are waiting, so the first enemy also waits. The reset drops any
  // surplus: 0.19 plus a frame of 0.05 gives 0.24, one enemy spawns and counting restarts at 0. A
  // long frame therefore still spawns just one.
  queueTime += engine::Time::deltaTime();
  if (queueTime <= kSpawnSeconds) return;
  queueTime = 0;
  spawnNext();
}

void MapController::spawnNext() {
  std::shared_ptr<Entity::WizardEntity> unit = queueEnemyLoadList.front();
  // The unit leaves the queue before the points are checked, so the queue drains even when they
  // run out: five units and three points place three and log two warnings.
  queueEnemyLoadList.pop_front();
  if (vec3EnemyList.empty()) {
    Logger::Warning("prototype map: more enemies than \"EnemyPoint\"s; unit " + std::to_string(unit->wizardId) +
                    " is not placed");
    return;
  }
  const engine::Vector3 at = vec3EnemyList.front();
  vec3EnemyList.pop_front();
  auto enemy = std::make_shared<WizardActor>();
  enemy->initWizardActor(std::move(unit), at);
  enemy->setTargetList(&wizardMainList);
  wizardEnemyList.push_back(enemy);
  createHpBar(enemy);
}

engine::Vector3 MapController::CameraPlace(engine::Vector3 lead) const {
  // Spherical offset in radians: roll lifts the rig above the lead's plane and rot turns it around
  // the vertical axis. With the default fields it is about (0, 4.6, -3.9), which puts the rig
  // above the lead and on its negative z side.
  return lead + engine::Vector3(distance * std::cos(roll) * std::cos(rot), distance * std::sin(roll),
                                distance * std::cos(roll) * std::sin(rot));
}

void MapController::LateUpdate() {
  // Done after Update has moved the lead, so the rig uses this frame's position. Only the position
  // is set; the rig's rotation is left alone.
  engine::GameObject* lead = mainPlayerGo.get();
  engine::GameObject* rig = mainCamera.get();
  if (lead && rig) rig->transform()->SetPosition(CameraPlace(lead->transform()->position()));
}

void MapController::createHpBar(const std::shared_ptr<WizardActor>& actor) {
  if (!poolHpBar) return;
  engine::GameObject* go = poolHpBar->GetObject(parent2DGo.get());
  if (!go) return;
  auto* bar = go->GetComponent<WizardHpBar>();
  if (!bar) {
    Logger::Error("prototype map: the HP bar template has no WizardHpBar");
    // An object without the component was never added to bars_, so clearMap would not return it;
    // it has to go back here.
    poolHpBar->ReturnObject(go);
    return;
  }
  bar->initByWizardActor(actor);
  // One entry per object, even if the pool hands out one that is still listed, so that clearMap
  // returns it once.
  if (std::none_of(bars_.begin(), bars_.end(), [go](const auto& r) { return r.get() == go; })) bars_.emplace_back(go);
}

WizardActor* MapController::getWizardActor(const std::string& entityId) const {
  // Ids are compared as text because Wizard_Dead carries text. The result is borrowed from the
  // lists and is null for an id that is not on this map.
  for (const auto* list : {&wizardMainList, &wizardEnemyList})
    for (const auto& a : *list)
      if (a && a->mWizardEntity && std::to_string(a->mWizardEntity->WizardEntityId) == entityId) return a.get();
  return nullptr;
}

void MapController::onJoystickReady(const Args::GameJoystickReadyEventArgs& e) {
  // A view that is no IGameJoystick is ignored and leaves the earlier joystick in place.
  if (!dynamic_cast<Game::IGameJoystick*>(e.View.get())) return;
  joystick_ = e.View;
  bindJoystick();
}

void MapController::bindJoystick() {
  auto* joystick = dynamic_cast<Game::IGameJoystick*>(joystick_.get());
  if (mainPlayer && joystick) mainPlayer->setGameJoystick(joystick);
}

void MapController::onWizardHurt(const Args::HurtEventArgs& e) {
  WizardActor* actor = getWizardActor(std::to_string(e.TargetWizardEntityId));
  // The hurt event also belongs to the battle, so a target that is not on this map is passed over.
  if (!actor || !poolHurtTxt) return;
  engine::GameObject* go = poolHurtTxt->GetObject(parent2DGo.get());
  if (!go) return;
  auto* view = go->GetComponent<UIHurtTextView>();
  if (!view) {
    poolHurtTxt->ReturnObject(go);
    return;
  }
  // If the actor has no body or the parent no rectangle, the number still appears, at the parent's
  // local zero.
  engine::Vector2 local{0.0f};
  engine::GameObject* parent = parent2DGo.get();
  if (engine::Transform* body = actor->Body(); body && parent && parent->rectTransform())
    Framework::Utilities::Utility::WorldToUIPoint(body, parent->rectTransform(), nullptr, local);
  view->SetPosition(local);
  // The callback holds a plain this, so clearMap empties it before taking a number back early. It
  // is set before UpdateByHurt starts the number.
  view->OnActionComplete = [this](UIHurtTextView* v) { onHurtActionComplete(v); };
  if (std::none_of(numbers_.begin(), numbers_.end(), [go](const auto& r) { return r.get() == go; }))
    numbers_.emplace_back(go);
  // Flipped for each number shown, so successive numbers alternate sides, whoever was hit. The
  // event is copied below so that the new arguments own their data instead of pointing at e.
  numberLeft_ = !numberLeft_;
  view->UpdateByHurt(Args::WizardHurtEventArgs(local, actor->IsLead(), std::make_shared<Args::HurtEventArgs>(e),
                                               numberLeft_));
}

void MapController::onHurtActionComplete(UIHurtTextView* view) {
  if (!view) return;
  engine::GameObject* go = view->gameObject();
  std::erase_if(numbers_, [go](const auto& r) { return !r.get() || r.get() == go; });
  if (poolHurtTxt) poolHurtTxt->ReturnObject(go);
}

void MapController::onWizardDead(const std::string& entityId) {
  // The lead's death ends here: its actor stays in wizardMainList until clearMap.
  if (mainPlayer && mainPlayer->mWizardEntity && std::to_string(mainPlayer->mWizardEntity->WizardEntityId) == entityId)
    return;
  for (auto it = wizardEnemyList.begin(); it != wizardEnemyList.end(); ++it) {
    const auto& a = *it;
    if (!a || !a->mWizardEntity || std::to_string(a->mWizardEntity->WizardEntityId) != entityId) continue;
    // The copy keeps the actor alive past the erase, and it leaves the list before it is
    // destroyed, so a lookup by id during destruction no longer finds it. The erase invalidates
    // the iterator, hence the immediate return.
    std::shared_ptr<WizardActor> dead = a;
    wizardEnemyList.erase(it);
    dead->destroyWizardActor();
    return;
  }
}

void MapController::onHpBarOver(const Args::LiveSliderChangedValueEventArgs& e) {
  // Bars of other types can send this event too; the cast lets through only this prototype's bars.
  auto* bar = dynamic_cast<WizardHpBar*>(e.UIHpBarView.get());
  if (!bar || !poolHpBar) return;
  engine::GameObject* go = bar->gameObject();
  // Dropped from the list before the return, so clearMap does not give the same bar back twice.
  // Entries whose object is already gone are swept out as well.
  std::erase_if(bars_, [go](const auto& r) { return !r.get() || r.get() == go; });
  poolHpBar->ReturnObject(go);
}

void MapController::clearMap() {
  // Each reference is tested, so this also works on an empty or half-built map, as on the first
  // entry.
  if (auto* terrain = mainTerrain.get()) engine::Destroy(terrain);
  mainTerrain = {};
  mainPlayerGo = {};
  mainPlayer.reset();
  towerNow = nullptr;
  for (auto* list : {&wizardMainList, &wizardEnemyList}) {
    for (auto& a : *list)
      if (a) a->destroyWizardActor();
    list->clear();
  }
  queueEnemyLoadList.clear();
  vec3EnemyList.clear();
  queueTime = 0;
  // The bars and numbers of the old map go back at once, so the next map takes the same ones.
  for (auto& ref : bars_)
    if (auto* go = ref.get()) {
      if (auto* bar = go->GetComponent<WizardHpBar>()) bar->destroy();
      if (poolHpBar) poolHpBar->ReturnObject(go);
    }
  bars_.clear();
  for (auto& ref : numbers_)
    if (auto* go = ref.get()) {
      if (auto* number = go->GetComponent<UIHurtTextView>()) {
        // The callback is emptied before the motion is stopped. If stopping were to complete it,
        // onHurtActionComplete would erase from numbers_ during this loop and return the object a
        // second time.
        number->OnActionComplete = nullptr;
        number->KillMotion();
      }
      if (poolHurtTxt) poolHurtTxt->ReturnObject(go);
    }
  numbers_.clear();
}

}  // namespace Game::Scripts::Wizard
