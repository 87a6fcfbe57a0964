#include "battle/Manager/GameSceneManager.h"

#include <memory>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/EventArgs/PayloadPool.h"
#include "battle/Events.h"
#include "data/DataSource/GameItemDataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/time/Time.h"
#include "framework/Manager/EventManager.h"

namespace Game::Scripts::Game::Manager {

namespace {
using Framework::Manager::EventManager;
namespace Events = Framework::Events;
constexpr int kBuffItemType = 9;
}  // namespace

void GameSceneManager::Init() {
  LastCalculateTime = 0;
  MaxContinuousHurt = 0;
  CurrentContinuousHurt = 0;
  _currentEnemyDeadCount = 0;
  isEnemyDeadComplete = false;
  isDispatchPickupEnemyJackReward = false;
  itemGoodsDictionary.clear();
  Listen(true);
}

void GameSceneManager::Reset() {
  LastCalculateTime = 0;
  MaxContinuousHurt = 0;
  CurrentContinuousHurt = 0;
  _currentEnemyDeadCount = 0;
  isEnemyDeadComplete = false;
}

void GameSceneManager::DeInit() {
  MaxContinuousHurt = 0;
  CurrentContinuousHurt = 0;
  _currentEnemyDeadCount = 0;
  isEnemyDeadComplete = false;
  isDispatchPickupEnemyJackReward = false;
  itemGoodsDictionary.clear();
  Listen(false);
}

void GameSceneManager::Listen(bool on) {
  auto* bus = EventManager::Instance();
  if (!bus) return;
  if (on && !listening_) {
    bus->AddListener(Events::OnEnemyDead, this, &GameSceneManager::OnEnemyDead);
    bus->AddListener(Events::OnEnemyDeadComplete, this, &GameSceneManager::OnEnemyDeadComplete);
    bus->AddListener(Events::OnEnemyDeadDisappearComplete, this, &GameSceneManager::OnEnemyDeadDisappearComplete);
    bus->AddListener(Events::OnWizardHurt, this, &GameSceneManager::OnWizardHurt);
    bus->AddListener(Events::OnGameItemDrop, this, &GameSceneManager::OnGameItemDrop);
    bus->AddListener(Events::OnPickupEnemyJackReward, this, &GameSceneManager::OnPickupEnemyJackReward);
  } else if (!on && listening_) {
    bus->RemoveListener(Events::OnEnemyDead, this, &GameSceneManager::OnEnemyDead);
    bus->RemoveListener(Events::OnEnemyDeadComplete, this, &GameSceneManager::OnEnemyDeadComplete);
    bus->RemoveListener(Events::OnEnemyDeadDisappearComplete, this, &GameSceneManager::OnEnemyDeadDisappearComplete);
    bus->RemoveListener(Events::OnWizardHurt, this, &GameSceneManager::OnWizardHurt);
    bus->RemoveListener(Events::OnGameItemDrop, this, &GameSceneManager::OnGameItemDrop);
    bus->RemoveListener(Events::OnPickupEnemyJackReward, this, &GameSceneManager::OnPickupEnemyJackReward);
  }
  listening_ = on;
}

void GameSceneManager::OnEnemyDead(const EventArgs::EnemyDeadEventArgs&) {
  ++_currentEnemyDeadCount;
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::OnCurrentEnemyDeadCountChanged,
                       EventArgs::CurrentEnemyDeadCountChangedEventArgs(_currentEnemyDeadCount));
}

// The test itself waits for the next pickup or faded body.
void GameSceneManager::OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs&) { isEnemyDeadComplete = true; }

void GameSceneManager::OnEnemyDeadDisappearComplete(const EventArgs::EnemyDeadDisappearCompleteEventArgs&) {
  DispatchPickupJackRewardComplete();
}

void GameSceneManager::OnGameItemDrop(const EventArgs::GameItemGoodsDropEventArgs& e) {
  auto* items = GameItemDataManager::Instance();
  const auto* item = items ? items->GetItemByID(e.ItemId) : nullptr;
  // Buffs are taken on touch and never wait on the ground.
  if (!item || item->itemType == kBuffItemType) return;
  itemGoodsDictionary[e.ItemId] += e.Count;
}

void GameSceneManager::OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e) {
  auto it = itemGoodsDictionary.find(e.ItemId);
  if (it != itemGoodsDictionary.end()) {
    if (it->second > 0) --it->second;
    if (it->second <= 0) itemGoodsDictionary.erase(it);
  }
  DispatchPickupJackRewardComplete();
}

void GameSceneManager::OnWizardHurt(const EventArgs::WizardHurtEventArgs& e) {
  if (e.IsLead) return;
  // Real time, so that the slow motion of the last kill does not stretch the window.
  const float now = engine::Time::realtimeSinceStartup();
  if (now - LastCalculateTime > ContinuousHurtInterval)
    CurrentContinuousHurt = 1;
  else
    ++CurrentContinuousHurt;
  auto* bus = EventManager::Instance();
  if (bus)
    bus->DispatchEvent(Events::OnContinuousHurtChanged,
                       EventArgs::PooledPayload<EventArgs::CurrentContinuousHurtEventArgs>(CurrentContinuousHurt));
  if (CurrentContinuousHurt > MaxContinuousHurt) {
    MaxContinuousHurt = CurrentContinuousHurt;
    if (bus)
      bus->DispatchEvent(Events::OnMaxContinuousHurtChanged,
                         EventArgs::PooledPayload<EventArgs::MaxContinuousHurtEventArgs>(MaxContinuousHurt));
  }
  LastCalculateTime = now;
}

void GameSceneManager::DispatchPickupJackRewardComplete() {
  if (!isEnemyDeadComplete || !itemGoodsDictionary.empty() || isDispatchPickupEnemyJackReward) return;
  isDispatchPickupEnemyJackReward = true;
  auto* bus = EventManager::Instance();
  if (!bus) return;
  if (_towerType == Define::TowerType::LineShouWei) {
    auto* levels = GameLevelDataManager::Instance();
    bus->DispatchEvent(Events::OnGuardSuccess,
                       EventArgs::GuardSuccessEventArgs(levels ? levels->GetCurrentUseData() : nullptr));
  } else {
    bus->DispatchEvent(Events::OnPickupJackRewardComplete);
  }
}

}  // namespace Game::Scripts::Game::Manager
