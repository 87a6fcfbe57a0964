#pragma once
// Conducts every battle: turns a start request ("OnStartGame") into a loaded level (assets, map,
// lead, enemies), starts the fight, ticks the lead and the enemies each frame, decides what a
// cleared level leads to (the portal to the next level of a group, the end of a group, the end
// of a dungeon level), chains the levels of a group, pauses, resumes, revives and tears the
// battle down on exit. It owns no scene content: it calls the battle managers in a fixed order
// and talks to everything else through the bus.
#include <cstdint>

#include "battle/Define/EnterGameMode.h"
#include "engine/core/UpdateOrder.h"
#include "framework/Common/MonoSingleton.h"
#include "data/Define/LevelKind.h"
#include "framework/Manager/ViewKey.h"

namespace Framework::DataConfig {
class CsvTower;
}
namespace Game::Scripts::Game::EventArgs {
class EnemyDeadCompleteEventArgs;
class GameAssetLoadCompleteEventArgs;
class GameStartEventArgs;
class JuQingTalkTypeDialogEnterEventArgs;
class StartGameEventArgs;
class TowerRowEventArgs;
}  // namespace Game::Scripts::Game::EventArgs

namespace Game::Scripts::Game::Manager {

class GameAppLauncher final : public Framework::Common::MonoSingleton<GameAppLauncher> {
 public:
  // The battle screen of the levels off the main line, a view of the dungeon screens.
  static constexpr Framework::Manager::ViewKey kEctypeGameView = Scripts::Define::LevelKind::kEctypeGameView;
  // Before the fighters it ticks.
  static constexpr int kUpdateOrder = engine::UpdateOrder::kBattleLauncher;

  // Once the configuration has loaded: the level, lead, enemy and item lookups, in that order.
  void Init();
  void RegisterBattleListeners();
  void TickBattle();

  bool Gaming = false;
  bool IsEnterGame() const { return _isEnterGame; }
  bool IsLoading() const { return _isLoading; }
  // Whether "OnGameStart" has started the current level's fight.
  bool IsFightStarted() const { return _isFightStarted; }
  Scripts::Define::EnterGameMode EnterMode() const { return _enterGameMode; }
  // Whether a start request is taken: not while a level is loading or loaded, unless it is the
  // very request this launcher has just taken (the bus may deliver it here first). A sweep loads
  // nothing and is always taken.
  bool TakesStart(const EventArgs::StartGameEventArgs& start) const;

  void OnEnable() override { RegisterBattleListeners(); }
  void Update() override { TickBattle(); }

 private:
  void OnGameAssetLoadComplete(const EventArgs::GameAssetLoadCompleteEventArgs& e);
  void OnLeadRebirth();
  void OnStartGame(const EventArgs::StartGameEventArgs& e);
  void OnPauseGame();
  void OnResumeGame();
  void OnExitGame();
  void OnGameStartEvent(const EventArgs::GameStartEventArgs&) { OnGameStart(); }
  void OnGameStart();
  void OnGamePause() {}
  void OnGameResume() {}
  void OnGameOver() {}
  void OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs& e);
  void OnPickupJackRewardComplete();
  void OnChangedGameLevelValue(const EventArgs::TowerRowEventArgs& e);
  void JuQing_TalkType(const EventArgs::JuQingTalkTypeDialogEnterEventArgs& e);

  void StartGame(int levelId);
  void OnTerrainCompleteAction();
  void OnLeadCompleteAction();
  void LoadEnemy();
  void OnEnemyCompleteAction();
  void GameLoadedComplete();
  void GroupTowerFinish(const Framework::DataConfig::CsvTower& csvTower);
  void ExitGame();
  void ClearEmptyLevel();
  // Ends the level once everything it waits for has come: the last goods' pickup and, for a level
  // with a closing story, that story's end, in either order.
  void FinishClearedLevel();
  const Framework::DataConfig::CsvTower* CurrentRow() const;

  bool _isEnterGame = false;
  Scripts::Define::EnterGameMode _enterGameMode = Scripts::Define::EnterGameMode::Normal;
  bool _isLoading = false;
  // The start request taken last: its frame, level and mode.
  struct TakenStart {
    int64_t frame = -1;
    int levelId = 0;
    Scripts::Define::EnterGameMode mode = Scripts::Define::EnterGameMode::Normal;
  } _takenStart;
  bool _isFightStarted = false;
  bool _listening = false;
  // The current level's end conditions; each level is finished at most once.
  bool _goodsCollected = false;
  bool _closingStoryEnded = false;
  bool _levelFinished = false;
  // Paused by "OnPauseGame" (the pause screen, a result screen, the tutorial) until resumed or
  // revived: a level whose end comes meanwhile ends on the resume, never behind the pause.
  bool _paused = false;
  // A level without enemies is cleared on the first tick after its fight starts, once anything
  // the enemy side announced for it has been delivered.
  bool _checkEmptyLevel = false;
  int64_t _fightStartFrame = 0;
};

}  // namespace Game::Scripts::Game::Manager
