#include "actors/Manager/GameAppLauncher.h"

#include <memory>

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "actors/Manager/GameSceneItemDropManager.h"
#include "battle/Manager/GameSceneCameraManager.h"
#include "actors/Manager/GameSceneLeadDataManager.h"
#include "actors/Pools/BattlePools.h"
#include "actors/Pools/GameSceneHudManagers.h"
#include "actors/Pools/GameSceneVFXDataManager.h"
#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "battle/Manager/GameResourceManager.h"
#include "battle/Manager/GameResourceStatisticsManager.h"
#include "battle/Manager/GameSceneManager.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Manager/TombRun.h"
#include "battle/Views/GameJoystickView.h"
#include "battle/Views/MainGameView.h"
#include "battle/Views/VictoryClaim.h"
#include "data/DataSource/GameEnemyDataManager.h"
#include "data/DataSource/GameItemDataManager.h"
#include "data/DataSource/GameLeadDataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/assets/AssetStore.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/LoadingView.h"

namespace Game::Scripts::Game::Manager {

namespace {
namespace Events = Framework::Events;
using Framework::DataConfig::CsvTower;
using Framework::Manager::CloseView;
using Framework::Manager::EventManager;
using Framework::Manager::ShowView;
using Framework::Utilities::Logger;
using Scripts::Define::ClearSignal;
using Scripts::Define::EnterGameMode;
using Scripts::Define::LevelKind;
using Scripts::Define::ProgressMove;

EventManager* Bus() { return EventManager::Instance(); }

GameLevelDataManager* Levels() { return GameLevelDataManager::Instance(); }

std::string Decimal(int v) { return std::to_string(v); }
}  // namespace

void GameAppLauncher::Init() {
  GameLevelDataManager::Instance()->Init();
  GameLeadDataManager::Instance()->Init();
  GameEnemyDataManager::Instance()->Init();
  GameItemDataManager::Instance()->Init();
}

void GameAppLauncher::RegisterBattleListeners() {
  auto* bus = Bus();
  if (!bus || _listening) return;
  _listening = true;
  bus->AddListener(Events::OnGameAssetLoadComplete, this, &GameAppLauncher::OnGameAssetLoadComplete);
  bus->AddListener(Events::OnLeadRebirth, this, &GameAppLauncher::OnLeadRebirth);
  bus->AddListener(Events::OnStartGame, this, &GameAppLauncher::OnStartGame);
  bus->AddListener(Events::OnPauseGame, this, &GameAppLauncher::OnPauseGame);
  bus->AddListener(Events::OnResumeGame, this, &GameAppLauncher::OnResumeGame);
  bus->AddListener(Events::OnExitGame, this, &GameAppLauncher::OnExitGame);
  bus->AddListener(Events::OnGameStart, this, &GameAppLauncher::OnGameStartEvent);
  bus->AddListener(Events::OnGamePause, this, &GameAppLauncher::OnGamePause);
  bus->AddListener(Events::OnGameResume, this, &GameAppLauncher::OnGameResume);
  bus->AddListener(Events::OnGameOver, this, &GameAppLauncher::OnGameOver);
  bus->AddListener(Events::OnEnemyDeadComplete, this, &GameAppLauncher::OnEnemyDeadComplete);
  bus->AddListener(Events::OnPickupJackRewardComplete, this, &GameAppLauncher::OnPickupJackRewardComplete);
  bus->AddListener(Events::OnChangedGameLevelValue, this, &GameAppLauncher::OnChangedGameLevelValue);
  bus->AddListener(Events::JuQing_TalkType, this, &GameAppLauncher::JuQing_TalkType);
  // The coordinator asks whether the launcher takes a start, before or after the launcher heard it.
  if (engine::Engine* eng = engine())
    eng->GetOrAdd<GameModule::StartGate>().takes = [self = engine::Ref<GameAppLauncher>(this)](
                                                       const EventArgs::StartGameEventArgs& start) {
      const GameAppLauncher* me = self.get();
      return !me || me->TakesStart(start);
    };
}

bool GameAppLauncher::TakesStart(const EventArgs::StartGameEventArgs& start) const {
  if (start.Mode == EnterGameMode::MoppingUpOperation) return true;
  if (_takenStart.frame == engine::Time::frameCount() && _takenStart.levelId == start.LevelId &&
      _takenStart.mode == start.Mode)
    return true;
  return !_isLoading && !_isEnterGame;
}

const CsvTower* GameAppLauncher::CurrentRow() const {
  auto* levels = Levels();
  return levels ? levels->GetCurrentUseData() : nullptr;
}

// ---- entering ----

void GameAppLauncher::OnStartGame(const EventArgs::StartGameEventArgs& args) {
  _enterGameMode = args.Mode;
  switch (args.Mode) {
    case EnterGameMode::MoppingUpOperation:
      if (auto* bus = Bus())
        bus->DispatchEvent(Events::MoppingUpOperationComplete,
                           EventArgs::MoppingUpOperationEventArgs(std::map<int, int>{}, args.LevelId));
      break;
    case EnterGameMode::Normal:
    case EnterGameMode::Skip:
      StartGame(args.LevelId);
      break;
  }
}

void GameAppLauncher::StartGame(int levelId) {
  if (_isLoading) return;
  // A second map and lead would stack on the ones in place.
  if (_isEnterGame) {
    Logger::Warning("战斗进行中, 忽略进入关卡 " + Decimal(levelId));
    return;
  }
  auto* levels = Levels();
  const CsvTower* row = levels ? levels->GetDataById(levelId) : nullptr;
  if (!row) {
    Logger::Error("关卡数据不存在, 返回大厅: 关卡ID=> " + Decimal(levelId));
    if (auto* bus = Bus()) bus->DispatchEvent(Events::Main_ShowTopAndBottom);
    return;
  }
  _isLoading = true;
  _takenStart = {engine::Time::frameCount(), levelId, _enterGameMode};
  levels->SetCurrentUseData(row);
  if (engine::Engine* eng = engine()) {
    TombRun& run = TombRun::Of(*eng);
    if (levels->CurrentKind()->MultiArea())
      run.Begin(*row);
    else
      run.Clear();
  }
  GameResourceManager::Instance()->Load(GameResourceStatisticsManager::Instance()->Analysis(levelId));
  ShowView(levels->CurrentKind()->BattleScreen());
  ShowView(LoadingView::Key);
}

// ---- building the level, all within this delivery ----

void GameAppLauncher::OnGameAssetLoadComplete(const EventArgs::GameAssetLoadCompleteEventArgs&) {
  // Only a load this launcher asked for builds a level.
  if (!_isLoading) return;
  _isLoading = false;
  GameSceneCameraManager::Instance()->Init();
  GameSceneHurtDataManager::Instance()->Init();
  GameSceneItemDropManager::Instance()->Init();
  GameSceneHPDataManager::Instance()->Init();
  GameSceneEnemyDataManager::Instance()->Init();
  const CsvTower* row = CurrentRow();
  if (!row) return;
  GameSceneTerrainDataManager::Instance()->Load(
      row->towerId, [this](std::shared_ptr<void>) { OnTerrainCompleteAction(); }, nullptr);
}

void GameAppLauncher::OnTerrainCompleteAction() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  const int leadId = player ? player->wizardEntity.wizardId : 0;
  GameSceneLeadDataManager::Instance()->Load(leadId, [this](std::shared_ptr<void>) { OnLeadCompleteAction(); }, nullptr);
}

void GameAppLauncher::OnLeadCompleteAction() {
  const CsvTower* row = CurrentRow();
  GameSceneLeadDataManager::Instance()->SetEntity(row && row->restoreHealth > 0);
  LoadEnemy();
}

void GameAppLauncher::LoadEnemy() {
  const CsvTower* row = CurrentRow();
  if (!row) return;
  GameSceneEnemyDataManager::Instance()->Load(*row, [this](std::shared_ptr<void>) { OnEnemyCompleteAction(); }, nullptr);
}

void GameAppLauncher::OnEnemyCompleteAction() {
  if (engine::Engine* eng = engine()) BattlePools::SizeFor(*eng, GameSceneEnemyDataManager::Instance()->GetTotalCount());
  GameSceneManager::Instance()->Init();
  GameSceneLeadDataManager::Instance()->SetCamera();
  CloseView(LoadingView::Key);
  Gaming = true;
  _isEnterGame = true;
  _isFightStarted = false;
  _goodsCollected = _closingStoryEnded = _levelFinished = _paused = false;
  if (auto* bus = Bus()) bus->DispatchEvent(Events::OnGameLoadComplete);
  if (const CsvTower* row = CurrentRow())
    Logger::Info("游戏场景内容加载完成=>第" + Decimal(row->section) + "章,第" + Decimal(row->groupTower) + "关,关卡ID=> " +
                 Decimal(row->towerId) + ",关卡类型值" + Decimal(row->towerType) + ",是否有剧情" + Decimal(row->startStory));
  GameLoadedComplete();
}

void GameAppLauncher::GameLoadedComplete() {
  const CsvTower* row = CurrentRow();
  auto* bus = Bus();
  if (!row || !bus) return;
  if (row->startStory > 0)
    bus->DispatchEvent(Events::OnGameStoryDialogEnter, EventArgs::GameStoryDialogEnterEventArgs(true, row->startStory));
  else
    bus->DispatchEvent(Events::OnGameStart, EventArgs::GameStartEventArgs());
}

// ---- the fight ----

void GameAppLauncher::OnGameStart() {
  // Once per level: a second report (a story that ends twice) would start a second first batch.
  if (!_isEnterGame || _isFightStarted) {
    Logger::Info("游戏已开始, 忽略重复的开始");
    return;
  }
  _isFightStarted = true;
  ShowView(UIViews::Joystick::GameJoystickView::Key);
  GameSceneLeadDataManager::Instance()->GameStart();
  // A multi-area map's areas release their enemies when the lead drops into them.
  const LevelKind* kind = Levels()->CurrentKind();
  if (kind && !kind->MultiArea()) {
    GameSceneEnemyDataManager::Instance()->GenerateEnemy();
    _checkEmptyLevel = true;
    _fightStartFrame = engine::Time::frameCount();
  }
}

void GameAppLauncher::JuQing_TalkType(const EventArgs::JuQingTalkTypeDialogEnterEventArgs& e) {
  auto* bus = Bus();
  // A dialogue that ends after the battle has gone ends nothing.
  if (!bus || !_isEnterGame) return;
  if (e.TalkType) {
    bus->DispatchEvent(Events::OnGameStart, EventArgs::GameStartEventArgs());
    return;
  }
  _closingStoryEnded = true;
  FinishClearedLevel();
}

void GameAppLauncher::OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs&) {
  const CsvTower* row = CurrentRow();
  if (!_isEnterGame || !row || row->endStory <= 0) return;
  if (auto* bus = Bus())
    bus->DispatchEvent(Events::OnGameStoryDialogEnter, EventArgs::GameStoryDialogEnterEventArgs(false, row->endStory));
}

void GameAppLauncher::OnPickupJackRewardComplete() {
  if (!_isEnterGame || !GameSceneEnemyDataManager::Instance()->IsKillAll()) return;
  _goodsCollected = true;
  FinishClearedLevel();
}

// The closing story can end while goods are still flying; a result opened then would miss them,
// so the level ends only when both have come. A guard level never reports its pickups here (its
// clear is its own, "OnGuardSuccess"), so its closing story alone ends it, and without one it
// never ends here: a resume or a revive must not win it.
void GameAppLauncher::FinishClearedLevel() {
  const CsvTower* row = CurrentRow();
  const LevelKind* kind = Levels()->CurrentKind();
  if (!row || !kind || _levelFinished || _paused) return;
  const bool hasStory = row->endStory > 0;
  const bool reportsGoods = kind->Clear() == ClearSignal::GoodsCollected;
  if (!hasStory && !reportsGoods) return;
  if (hasStory && !_closingStoryEnded) return;
  if (reportsGoods && !_goodsCollected) return;
  if (kind->MultiArea()) {
    // A room before the run's last leads on to the next one; the run ends once, at its last
    // room, with the row of the floor chosen for it.
    engine::Engine* eng = engine();
    TombRun* run = eng ? &TombRun::Of(*eng) : nullptr;
    if (!run || !run->IsLastRoom(row->towerId)) {
      _goodsCollected = false;
      return;
    }
    if (!run->End()) return;
    _levelFinished = true;
    if (auto* bus = Bus()) bus->DispatchEvent(Events::OnLeadSection, EventArgs::TowerRowEventArgs(run->LastRoom()));
  } else if (kind->Progress() == ProgressMove::None) {
    _levelFinished = true;
    if (auto* bus = Bus()) bus->DispatchEvent(Events::OnLeadSection, EventArgs::TowerRowEventArgs(row));
  } else if (row->nextTower <= 0) {
    _levelFinished = true;
    GroupTowerFinish(*row);
  }
}

void GameAppLauncher::OnChangedGameLevelValue(const EventArgs::TowerRowEventArgs& e) {
  if (!e.CsvTower) return;
  const CsvTower row = *e.CsvTower;
  const bool alongGroup = LevelKind::Of(row).Progress() == ProgressMove::AlongGroup;
  if (auto* sound = Framework::Manager::SoundManager::Instance()) sound->StopAll();
  auto* levels = Levels();
  if (row.nextTower > 0) {
    ExitGame();
    {
      // The count of finished levels and the progress to the next one land together.
      Framework::DataSource::Ledger::Action portal("level portal");
      if (alongGroup && levels) levels->UpdateSuccessTotalCount();
      if (_enterGameMode == EnterGameMode::Normal && levels) {
        levels->SetCurrentLevelGroupValue(row.groupTower);
        levels->SetCurrentLevelValue(row.nextTower);
      }
    }
    if (auto* bus = Bus())
      bus->DispatchEvent(Events::OnStartGame, EventArgs::StartGameEventArgs(_enterGameMode, row.nextTower));
  } else if (alongGroup) {
    // At a group's end the count waits with the progress for the claim.
    Framework::DataSource::Ledger::Action end("level group end");
    if (levels) levels->UpdateSuccessTotalCount();
    GroupTowerFinish(*e.CsvTower);
  }
}

// The group's new progress waits in the ledger for the claim of its rewards, so the two land
// together or not at all (a kill before the claim keeps the group to be played again).
void GameAppLauncher::GroupTowerFinish(const CsvTower& csvTower) {
  OnPauseGame();
  {
    Framework::DataSource::Ledger::Action end("level group end");
    engine::Engine* eng = engine();
    if (const auto* screen = LevelKind::Of(csvTower).ResultScreen(); eng && screen)
      UIViews::VictoryClaim::AwaitClaim(*eng, screen->name);
    if (_enterGameMode == EnterGameMode::Normal) {
      auto* levels = Levels();
      const CsvTower* next = levels ? levels->GetDataById(csvTower.towerLv) : nullptr;
      if (!next) {
        Logger::Error("关卡组的下一关不存在: 关卡ID=> " + Decimal(csvTower.towerId) + ", towerLv " + Decimal(csvTower.towerLv));
      } else {
        levels->SetCurrentLevelGroupValue(next->groupTower);
        levels->SetCurrentLevelValue(next->towerId);
      }
    }
  }
  if (auto* bus = Bus()) bus->DispatchEvent(Events::OnLeadSection, EventArgs::TowerRowEventArgs(&csvTower));
}

// A level without enemies: nothing will die, drop or be picked up, so nothing would run the clear
// test. The enemy manager announces the empty level at its first release; a level whose enemies
// are never released is announced here.
void GameAppLauncher::ClearEmptyLevel() {
  auto* scene = GameSceneManager::Instance();
  if (GameSceneEnemyDataManager::Instance()->GetTotalCount() > 0) return;
  Logger::Warning("关卡没有怪物, 直接通关");
  if (!scene->Area().LastEnemyDead()) {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::OnEnemyDeadComplete, EventArgs::EnemyDeadCompleteEventArgs({}));
    scene->Area().SetLastEnemyDead();
  }
  scene->DispatchPickupJackRewardComplete();
}

// ---- pause, resume, revive, exit ----

// Goods wait and fly only while the fight runs: a pickup during a pause would end the level
// behind the pause screen.
void GameAppLauncher::OnPauseGame() {
  Gaming = false;
  _paused = true;
  GameSceneLeadDataManager::Instance()->GameStop();
  GameSceneEnemyDataManager::Instance()->StopGame();
  GameSceneItemDropManager::Instance()->SetPaused(true);
}

// Outside a battle there is nothing to resume or revive; ticking then would drive empty managers
// into the next load.
void GameAppLauncher::OnResumeGame() {
  if (!_isEnterGame) return;
  GameSceneLeadDataManager::Instance()->GameResume();
  GameSceneEnemyDataManager::Instance()->ResumeGame();
  GameSceneItemDropManager::Instance()->SetPaused(false);
  Gaming = true;
  _paused = false;
  FinishClearedLevel();
}

void GameAppLauncher::OnLeadRebirth() {
  if (!_isEnterGame) return;
  GameSceneLeadDataManager::Instance()->Rebirth();
  GameSceneItemDropManager::Instance()->SetPaused(false);
  Gaming = true;
  _paused = false;
  FinishClearedLevel();
}

void GameAppLauncher::OnExitGame() { ExitGame(); }

void GameAppLauncher::ExitGame() {
  Gaming = false;
  _isEnterGame = false;
  _isFightStarted = false;
  _checkEmptyLevel = false;
  _goodsCollected = _closingStoryEnded = _levelFinished = _paused = false;
  // A load still under way belongs to no battle any more.
  _isLoading = false;
  GameSceneLeadDataManager::Instance()->UnLoad();
  GameSceneEnemyDataManager::Instance()->UnLoad();
  GameSceneTerrainDataManager::Instance()->UnLoad();
  GameSceneHPDataManager::Instance()->Deinit();
  GameSceneHurtDataManager::Instance()->Deinit();
  GameSceneItemDropManager::Instance()->Deinit();
  GameSceneManager::Instance()->DeInit();
  GameSceneEnemyDataManager::Instance()->Deinit();
  if (engine::Engine* eng = engine()) TombRun::Of(*eng).Clear();
  CloseView(UIViews::Joystick::GameJoystickView::Key, true);
  CloseView(UIViews::MainGameView::Key);
  CloseView(kEctypeGameView);
  if (auto* store = engine::AssetStore::Current()) store->UnloadUnused();
}

// ---- every frame ----

void GameAppLauncher::TickBattle() {
  GameSceneVFXDataManager::Instance()->CheckClear(engine::Time::deltaTime());
  if (_checkEmptyLevel && _isEnterGame && engine::Time::frameCount() > _fightStartFrame) {
    _checkEmptyLevel = false;
    ClearEmptyLevel();
  }
  if (!Gaming) return;
  GameSceneLeadDataManager::Instance()->TickLead();
  GameSceneEnemyDataManager::Instance()->TickEnemies();
}

}  // namespace Game::Scripts::Game::Manager
