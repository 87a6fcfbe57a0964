#include "battle/Manager/GameModule.h"

#include <memory>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Manager/GameSceneCameraManager.h"
#include "battle/Views/DefeatScreenDelay.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

namespace {
namespace Events = Framework::Events;
using Framework::Manager::CloseViewEventArgs;
using Framework::Manager::EventManager;
using Framework::Manager::ShowViewEventArgs;
using Framework::Manager::UIRootLayer;
using Framework::Utilities::Logger;
constexpr const char* kDelayName = "GameModuleDelayCall";
constexpr int kLineZhenMoTa = 4;
constexpr int kLineGuMu = 5;

void Show(UIRootLayer layer, const char* view, const char* module) {
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::Lobby_ShowGo, std::make_shared<ShowViewEventArgs>(layer, view, module, ""));
}

int CurrentTowerType() {
  auto* levels = GameLevelDataManager::Instance();
  const auto* row = levels ? levels->GetCurrentUseData() : nullptr;
  return row ? row->towerType : 0;
}
}  // namespace

bool GameModule::Create(Framework::IInterface::ICom* /*context*/, uint32_t id) {
  m_nModuleID = id;
  return true;
}

void GameModule::Activate() {
  activated_ = true;
  SubscribeEvents();
}

void GameModule::InitPower() {
  _isInitPower = true;
  power_.InitPower();
}

void GameModule::OnPlayerDataChange() { power_.OnPlayerDataChange(); }
void GameModule::OnClickReturn2() { power_.ResetBaseline(); }

engine::GameObject* GameModule::DelayObject() {
  if (!_delayCallGO.get()) _delayCallGO = engine::Ref<engine::GameObject>(engine::GameObject::Create(kDelayName));
  return _delayCallGO.get();
}

void GameModule::SubscribeEvents() {
  auto* bus = EventManager::Instance();
  if (!bus || subscribed_) return;
  DelayObject();
  bus->AddListener(Events::OnGameStoryDialogEnter, this, &GameModule::ShowTalk);
  bus->AddListener(Events::OnLeadSection, this, &GameModule::OnLeadSection);
  bus->AddListener(Events::OnGuardSuccess, this, &GameModule::OnGuardSuccess);
  bus->AddListener(Events::OnLeadDead, this, &GameModule::OnLeadDead);
  bus->AddListener(Events::OnLeadRebirth, this, &GameModule::CancelDefeat);
  bus->AddListener(Events::OnExitGame, this, &GameModule::CancelDefeat);
  bus->AddListener(Events::OnStartGame.Name(), this, &GameModule::OnGameStart);
  bus->AddListener(Events::OnPickupEnemyJackReward.Name(), this, &GameModule::OnPickupEnemyJackReward);
  bus->AddListener(Events::OnLeadHpWarning, this, &GameModule::ShowNotBlood);
  bus->AddListener(Events::OnBossGenerator, this, &GameModule::OnOnBossGenerator);
  bus->AddListener(Events::OnEnemyDeadComplete, this, &GameModule::OnEnemyDeadComplete);
  bus->AddListener(Events::SyncMainPlayer, this, &GameModule::OnPlayerDataChange);
  bus->AddListener(Events::Skill_Return, this, &GameModule::OnClickReturn2);
  subscribed_ = true;
}

void GameModule::UnSubscribeEvents() {
  if (!subscribed_) return;
  subscribed_ = false;
  auto* bus = EventManager::Existing();
  if (!bus) return;
  bus->RemoveListener(Events::OnGameStoryDialogEnter, this, &GameModule::ShowTalk);
  bus->RemoveListener(Events::OnLeadSection, this, &GameModule::OnLeadSection);
  bus->RemoveListener(Events::OnGuardSuccess, this, &GameModule::OnGuardSuccess);
  bus->RemoveListener(Events::OnLeadDead, this, &GameModule::OnLeadDead);
  bus->RemoveListener(Events::OnLeadRebirth, this, &GameModule::CancelDefeat);
  bus->RemoveListener(Events::OnExitGame, this, &GameModule::CancelDefeat);
  bus->RemoveListener(Events::OnStartGame.Name(), this, &GameModule::OnGameStart);
  bus->RemoveListener(Events::OnPickupEnemyJackReward.Name(), this, &GameModule::OnPickupEnemyJackReward);
  bus->RemoveListener(Events::OnLeadHpWarning, this, &GameModule::ShowNotBlood);
  bus->RemoveListener(Events::OnBossGenerator, this, &GameModule::OnOnBossGenerator);
  bus->RemoveListener(Events::OnEnemyDeadComplete, this, &GameModule::OnEnemyDeadComplete);
  bus->RemoveListener(Events::SyncMainPlayer, this, &GameModule::OnPlayerDataChange);
  bus->RemoveListener(Events::Skill_Return, this, &GameModule::OnClickReturn2);
}

void GameModule::ShowTalk(const EventArgs::GameStoryDialogEnterEventArgs& e) {
  talkType = e.IsStart;
  groupId = e.StoryID;
  Show(UIRootLayer::Load, "StoryDialogView", "game");
}

// Every start request, the chained one between the levels of a group and a sweep included, so the
// record always covers the current level only.
void GameModule::OnGameStart(const Framework::Manager::EventBase&) {
  m_csvTower = nullptr;
  m_itemList.clear();
  m_useTime = engine::Time::timeSinceLevelLoad();
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* um = ds ? ds->umInfoEntity() : nullptr) um->ShowOpenUI("EnterGame");
  InitPower();
}

float GameModule::GetGameUseTime() const { return engine::Time::timeSinceLevelLoad() - m_useTime; }

// Recorded only: the result screen lists and credits the goods.
void GameModule::OnPickupEnemyJackReward(const Framework::Manager::EventBase& e) {
  const auto* pickup = e.EventData.As<EventArgs::PickupJackRewardEventArgs>();
  if (!pickup) return;
  auto* config = Framework::DataConfig::DataManager::Instance();
  const auto* item = config ? config->GetItemById(pickup->ItemId) : nullptr;
  if (!item) {
    Logger::Error("掉落物品数据为空id=" + std::to_string(pickup->ItemId));
    return;
  }
  if (item->itemType > 0)
    m_itemList.push_back(item);
  else
    Logger::Info("掉落不进背包物品" + item->itemName + " id=" + std::to_string(item->itemId));
}

void GameModule::ShowNotBlood(const EventArgs::HpWarningEventArgs& e) {
  // A unit without a maximum has no ratio to warn about.
  if (e.TotalValue <= 0) return;
  percentage = static_cast<float>(e.CurrentValue / e.TotalValue);
  if (percentage < 1) Show(UIRootLayer::Game, "HealthWarning", "game");
}

void GameModule::OnOnBossGenerator() {
  if (CurrentTowerType() == kLineZhenMoTa) return;
  _isPlayBoss = true;
  if (engine::GameObject* delay = DelayObject()) {
    engine::Transform* t = delay->transform();
    engine::Ref<engine::GameObject> held(delay);
    engine::tw::Move(t, t->position(), 0.5f).SetDelay(1.0f).SetTarget(delay).OnComplete([this, held] {
      if (held.get()) _isPlayBoss = false;
    });
  }
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::Lobby_CloseDialog, std::make_shared<CloseViewEventArgs>(UIRootLayer::Game, "SkillPlayEffect", false));
  Show(UIRootLayer::Game, "BossPlayEffect", "game");
}

// ---- the result screens ----

void GameModule::OnLeadSection(const EventArgs::TowerRowEventArgs& e) {
  if (e.CsvTower && e.CsvTower->towerType == kLineGuMu) {
    Logger::Info("过关成功");
    return;
  }
  ShowResult(e.CsvTower);
}

void GameModule::OnGuardSuccess(const EventArgs::GuardSuccessEventArgs& e) { ShowResult(e.CsvTower); }

// One result per level, even when the guard's success and its closing story both report it.
void GameModule::ShowResult(const Framework::DataConfig::CsvTower* row) {
  if (row && row == m_csvTower) {
    Logger::Info("重复激发事件了");
    return;
  }
  m_csvTower = row;
  CancelDefeat();  // a defeat still waiting would open over the victory
  Logger::Info("弹出结算界面");
  Show(UIRootLayer::Load, "GameOverView", "game");
}

void GameModule::OnLeadDead(const std::string&) {
  // A death after the level was won (the lead dies to a late blow while the result shows) opens
  // no defeat over the victory.
  if (m_csvTower) {
    Logger::Info("结算界面已打开, 不再弹出失败界面");
    return;
  }
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  if (CurrentTowerType() < 2)
    UIViews::DefeatScreenDelay::ShowNow();
  else
    UIViews::DefeatScreenDelay::Of(*eng).Schedule();
}

// Leaving the battle or reviving drops a defeat screen still waiting for its delay.
void GameModule::CancelDefeat() {
  if (engine::Engine* eng = engine::Engine::Current()) UIViews::DefeatScreenDelay::Of(*eng).Cancel();
}

void GameModule::OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e) {
  if (enemyDieCamera_)
    enemyDieCamera_(e.Target.get());
  else if (auto* cameras = GameSceneCameraManager::Instance())
    cameras->StartEnemyDie(e.Target.get());
}

}  // namespace Game::Scripts::Game::Manager
