#include "battle/Manager/GameModule.h"

#include <memory>
#include <utility>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Manager/GameSceneCameraManager.h"
#include "battle/Manager/TombRun.h"
#include "battle/Views/BossPlayEffectView.h"
#include "battle/Views/DefeatScreenDelay.h"
#include "battle/Views/HealthWarningView.h"
#include "battle/Views/SkillPlayEffectView.h"
#include "battle/Views/StoryDialogView.h"
#include "battle/Views/VictoryClaim.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Define/LevelKind.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlacementUMInfoEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::Manager {

namespace {
namespace Events = Framework::Events;
using Framework::Manager::CloseView;
using Framework::Manager::EventManager;
using Framework::Manager::ShowView;
using Framework::Utilities::Logger;
constexpr const char* kDelayName = "GameModuleDelayCall";
constexpr int kDaoJu = 5;
constexpr int kLastNonEquipmentType = 9;

// The kind of the level being played; null outside a battle.
const Scripts::Define::LevelKind* CurrentKind() {
  auto* levels = GameLevelDataManager::Instance();
  return levels ? levels->CurrentKind() : nullptr;
}
}  // namespace

GameModule* GameModule::Current() {
  auto* modules = Framework::IInterface::ModuleRegistry::Current();
  return modules ? modules->GetModule<GameModule>(kModuleId) : nullptr;
}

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

// The twenty listeners in their order, then the ones the result screens and the group-long goods
// record need. One list for adding and removing, so the two cannot drift apart.
template <class F>
void GameModule::ForEachListener(F&& each) {
  each(Events::OnGameStoryDialogEnter, &GameModule::ShowTalk);
  each(Events::OnLeadSection, &GameModule::OnLeadSection);
  each(Events::OnGuardSuccess, &GameModule::OnGuardSuccess);
  each(Events::OnLeadDead, &GameModule::OnLeadDead);
  each(Events::OnStartGame, &GameModule::OnGameStart);
  each(Events::OnPickupEnemyJackReward, &GameModule::OnPickupEnemyJackReward);
  each(Events::OnMaxContinuousHurtChanged, &GameModule::OnMaxContinuousHurtChanged);
  each(Events::TipsEquiptItem, &GameModule::OnEquiptItem);
  each(Events::PlayerCutEquipt, &GameModule::OnBagAddItem);
  each(Events::Player_DecomposeItem, &GameModule::OnDecomposeItem);
  each(Events::GetNewFuction, &GameModule::ShowNewFunction);
  each(Events::PlayerBagAddItem, &GameModule::OnPlayerBagAddItem);
  each(Events::OnLeadHpWarning, &GameModule::ShowNotBlood);
  each(Events::OnBossGenerator, &GameModule::OnOnBossGenerator);
  each(Events::SyncMainPlayer, &GameModule::OnPlayerDataChange);
  each(Events::OnAdvertisementReward, &GameModule::OnAdvertisementReward);
  each(Events::Skill_Return, &GameModule::OnClickReturn2);
  each(Events::OnEnemyDeadComplete, &GameModule::OnEnemyDeadComplete);
  each(Events::OnAdvertisementRewardLoadFail, &GameModule::OnAdvertisementRewardLoadFail);
  each(Events::OnAdvertisementRewardPlayFail, &GameModule::OnAdvertisementRewardPlayFail);
  each(Events::OnLeadRebirth, &GameModule::CancelDefeat);
  each(Events::OnExitGame, &GameModule::CancelDefeat);
  each(Events::OnExitGame, &GameModule::WearQueuedOnEarlyExit);
  each(Events::OnChangedGameLevelValue, &GameModule::OnChangedGameLevelValue);
}

void GameModule::SubscribeEvents() {
  auto* bus = EventManager::Instance();
  if (!bus || subscribed_) return;
  DelayObject();
  ForEachListener([&](const auto& key, auto method) { bus->AddListener(key, this, method); });
  subscribed_ = true;
}

void GameModule::UnSubscribeEvents() {
  if (!subscribed_) return;
  subscribed_ = false;
  auto* bus = EventManager::Existing();
  if (!bus) return;
  ForEachListener([&](const auto& key, auto method) { bus->RemoveListener(key, this, method); });
}

void GameModule::ShowTalk(const EventArgs::GameStoryDialogEnterEventArgs& e) {
  talkType = e.IsStart;
  groupId = e.StoryID;
  ShowView(UIViews::StoryDialog::StoryDialogView::Key);
}

// Every start request begins a new record of the level: no result row yet, the time from now.
// The goods picked up are kept through the levels of a group: the start request that follows a
// group's portal (to the level the portal named) keeps them, so the group's result screen lists
// and credits the packs of its earlier levels too. Any other start (a new group, a sweep, a
// dungeon) clears them.
void GameModule::OnGameStart(const EventArgs::StartGameEventArgs& start) {
  engine::Engine* eng = engine::Engine::Current();
  const StartGate* gate = eng ? eng->Get<StartGate>() : nullptr;
  if (gate && gate->takes && !gate->takes(start)) return;  // refused: the running battle keeps its record
  const bool continuesGroup = chainedLevel_ > 0 && start.LevelId == chainedLevel_ &&
                              start.Mode != ::Game::Scripts::Define::EnterGameMode::MoppingUpOperation;
  chainedLevel_ = 0;
  m_csvTower = nullptr;
  mEctypeWarInfo.reset();
  if (!continuesGroup) {
    m_itemList.clear();
    waitingGoods_.clear();
  }
  m_useTime = engine::Time::timeSinceLevelLoad();
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* um = ds ? ds->umInfoEntity() : nullptr) um->ShowOpenUI("EnterGame");
  InitPower();
}

// The portal of a group's level: the start request for the level it leads to comes next.
void GameModule::OnChangedGameLevelValue(const EventArgs::TowerRowEventArgs& e) {
  chainedLevel_ = e.CsvTower && e.CsvTower->nextTower > 0 ? e.CsvTower->nextTower : 0;
}

float GameModule::GetGameUseTime() const { return engine::Time::timeSinceLevelLoad() - m_useTime; }

// Every good is recorded for the result screen, which credits the currencies (the packs) from the
// record. Equipment and props wait with them for the claim where a result screen ends the level;
// where the dungeon screen ends it (no claim here to wait for) they go into the bag at once.
void GameModule::OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& pickup) {
  auto* config = Framework::DataConfig::DataManager::Instance();
  const auto* item = config ? config->GetItemById(pickup.ItemId) : nullptr;
  if (!item) {
    Logger::Error("掉落物品数据为空id=" + std::to_string(pickup.ItemId));
    return;
  }
  if (item->itemType > kLastNonEquipmentType || item->itemType == kDaoJu) {
    const auto* kind = CurrentKind();
    if (!kind || kind->ResultScreen()) {
      waitingGoods_.push_back(item);
    } else {
      auto* ds = Framework::DataSource::LobbyDS::Existing();
      if (auto* bag = ds ? ds->mainBag() : nullptr)
        bag->AddItem(item, true);
      else
        Logger::Error("没有背包, 拾取的物品未放入背包 id=" + std::to_string(item->itemId));
    }
  }
  if (item->itemType > 0)
    m_itemList.push_back(item);
  else
    Logger::Info("掉落不进背包物品" + item->itemName + " id=" + std::to_string(item->itemId));
}

std::vector<const Framework::DataConfig::CsvItem*> GameModule::TakeWaitingGoods() {
  return std::exchange(waitingGoods_, {});
}

int GameModule::CreditWaitingGoods(int copies) {
  const auto goods = TakeWaitingGoods();
  if (goods.empty()) return 0;
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* bag = ds ? ds->mainBag() : nullptr;
  if (!bag) {
    Logger::Error("没有背包, 拾取的物品未放入背包, 共" + std::to_string(goods.size()) + "件");
    return 0;
  }
  int added = 0;
  for (const auto* item : goods)
    for (int k = 0; k < copies; ++k) added += bag->AddItem(item, true) ? 1 : 0;
  return added;
}

void GameModule::OnMaxContinuousHurtChanged(const EventArgs::MaxContinuousHurtEventArgs& e) {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* sundry = ds ? ds->mainSundry() : nullptr) sundry->SetMaxContinuousHurt(e.MaxValue);
}

void GameModule::ShowNotBlood(const EventArgs::HpWarningEventArgs& e) {
  // A unit without a maximum has no ratio to warn about.
  if (e.TotalValue <= 0) return;
  percentage = static_cast<float>(e.CurrentValue / e.TotalValue);
  if (percentage < 1) ShowView(UIViews::HealthWarning::HealthWarningView::Key);
}

void GameModule::OnOnBossGenerator() {
  if (const auto* kind = CurrentKind(); kind && !kind->BossBanner()) return;
  _isPlayBoss = true;
  if (engine::GameObject* delay = DelayObject()) {
    engine::Transform* t = delay->transform();
    engine::Ref<engine::GameObject> held(delay);
    engine::tw::Move(t, t->position(), 0.5f).SetDelay(1.0f).SetTarget(delay).OnComplete([this, held] {
      if (held.get()) _isPlayBoss = false;
    });
  }
  CloseView(::SkillPlayEffectView::Key);
  ShowView(UIViews::BossPlayEffect::BossPlayEffectView::Key);
}

// ---- the result screens ----

void GameModule::OnLeadSection(const EventArgs::TowerRowEventArgs& e) {
  const Framework::DataConfig::CsvTower* row = e.CsvTower;
  // A tomb run ends with the floor chosen for it, whichever room it ends in (its last one cleared,
  // or the one its clock runs out in): one result, for that floor's row.
  if (row && Scripts::Define::LevelKind::Of(*row).MultiArea())
    if (engine::Engine* eng = engine::Engine::Current())
      if (const TombRun* run = eng->Get<TombRun>(); run && run->Running()) row = run->LastRoom();
  // A kind without a result screen leaves its end to its dungeon screen.
  if (row && !Scripts::Define::LevelKind::Of(*row).ResultScreen()) {
    Logger::Info("过关成功");
    return;
  }
  ShowResult(row);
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
  // A report without its row still shows the victory screen (the default kind's).
  if (const auto* screen = Scripts::Define::LevelKind::Of(row ? row->towerType : 0).ResultScreen()) {
    // What the level's end changed waits for the claim; without the screen the plain claim is made.
    if (engine::Engine* eng = engine::Engine::Current()) UIViews::VictoryClaim::AwaitClaim(*eng, screen->name);
    ShowView(*screen);
  }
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
  // Outside a level (no kind) the screen opens at once, as on the main line.
  if (const auto* kind = CurrentKind(); !kind || kind->DefeatAtOnce())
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
