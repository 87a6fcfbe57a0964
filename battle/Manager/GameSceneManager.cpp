/*
 * Turns battle events into kill counts, goods on the ground, the hit combo and the clear signal.
 * Deaths and hits update the area's state and send the new counts on, while drops and pickups keep
 * the level's goods. The clear needs both the last-enemy flag and an empty ground, and it is
 * tested after each faded body and each pickup, so whichever comes last sends the signal.
 */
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
  // Only the goods are emptied. Resetting area_ here as well would throw away the area that was
  // entered just before.
  ResetLevel();
  Listen(true);
}

GameSceneArea& GameSceneManager::EnterArea(int id) {
  // The new state is assigned over the old one in place, so a reference returned earlier still
  // points at the current area but shows the new area's data.
  ResetArea(id);
  return area_.area;
}

void GameSceneManager::DeInit() {
  ResetLevel();
  LeaveArea();
  Listen(false);
}

void GameSceneManager::Listen(bool on) {
  auto* bus = EventManager::Instance();
  if (!bus) return;
  // The flag makes both directions repeatable: a second Init adds no second set of listeners, and
  // a DeInit without Init removes nothing. Without a bus the function has already returned, so the
  // flag still tells what is registered. An event added in this branch needs its partner in the
  // other.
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

void GameSceneManager::OnEnemyDead(const EventArgs::EnemyDeadEventArgs& e) {
  // A death reported twice is one kill, as the enemy manager counts it.
  if (!area_.area.ReportKill(e.WizardEntityId)) return;
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::OnCurrentEnemyDeadCountChanged,
                       EventArgs::CurrentEnemyDeadCountChangedEventArgs(area_.area.ReportedKills()));
}

// The test itself waits for the next pickup or faded body.
void GameSceneManager::OnEnemyDeadComplete(const EventArgs::EnemyDeadCompleteEventArgs&) {
  area_.area.SetLastEnemyDead();
}

void GameSceneManager::OnEnemyDeadDisappearComplete(const EventArgs::EnemyDeadDisappearCompleteEventArgs&) {
  DispatchPickupJackRewardComplete();
}

void GameSceneManager::OnGameItemDrop(const EventArgs::GameItemGoodsDropEventArgs& e) {
  auto* items = GameItemDataManager::Instance();
  // An item missing from the table is not counted, so it cannot hold back the clear.
  const auto* item = items ? items->GetItemByID(e.ItemId) : nullptr;
  // Buffs are taken on touch and never wait on the ground.
  if (!item || item->itemType == kBuffItemType) return;
  // Drops of one item add up: 2 and then 3 of the same id leave 5 to pick up.
  level_.goodsOnGround[e.ItemId] += e.Count;
}

void GameSceneManager::OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e) {
  auto& goods = level_.goodsOnGround;
  auto it = goods.find(e.ItemId);
  // One event stands for one piece. With 2 on the ground the first pickup leaves 1 and the second
  // erases the entry; a zero left in the map would keep it from being empty and block the clear.
  // An id that is not in the map changes nothing, yet the test still runs.
  if (it != goods.end()) {
    if (it->second > 0) --it->second;
    if (it->second <= 0) goods.erase(it);
  }
  DispatchPickupJackRewardComplete();
}

void GameSceneManager::OnWizardHurt(const EventArgs::WizardHurtEventArgs& e) {
  if (e.IsLead) return;
  // Real time, so that the slow motion of the last kill does not stretch the window.
  const float now = engine::Time::realtimeSinceStartup();
  Combo& combo = area_.combo;
  // Hits at 10.0 and 12.5 seconds are 2.5 apart and make a combo of 2; the next at 16.0 comes 3.5
  // later and starts again at 1. A gap of exactly 3 still continues. In a fresh area the first hit
  // gives 1 by either branch, because current starts at 0.
  if (now - combo.lastHitTime > kContinuousHurtInterval)
    combo.current = 1;
  else
    ++combo.current;
  auto* bus = EventManager::Instance();
  if (bus)
    bus->DispatchEvent(Events::OnContinuousHurtChanged,
                       EventArgs::PooledPayload<EventArgs::CurrentContinuousHurtEventArgs>(combo.current));
  // The second event goes out only for a new record: with a best of 5, a running combo of 3 sends
  // nothing here.
  if (combo.current > combo.best) {
    combo.best = combo.current;
    if (bus)
      bus->DispatchEvent(Events::OnMaxContinuousHurtChanged,
                         EventArgs::PooledPayload<EventArgs::MaxContinuousHurtEventArgs>(combo.best));
  }
  // Written last because the comparison above needs the previous hit's time. Each hit thus opens a
  // new window, and a combo has no total time limit.
  combo.lastHitTime = now;
}

void GameSceneManager::DispatchPickupJackRewardComplete() {
  if (!area_.area.LastEnemyDead() || !level_.goodsOnGround.empty() || area_.clearSignalled) return;
  // Set before the dispatch, so a listener that leads back here does not signal twice. Setting it
  // afterwards could also mark a new area as cleared if a listener had entered one meanwhile.
  area_.clearSignalled = true;
  auto* bus = EventManager::Instance();
  if (!bus) return;
  auto* levels = GameLevelDataManager::Instance();
  const auto* kind = levels ? levels->CurrentKind() : nullptr;
  // A level without a known kind takes the ordinary signal. A kind can only have come from a level
  // manager, so the manager needs no second check inside this branch.
  if (kind && kind->Clear() == Scripts::Define::ClearSignal::GuardSuccess) {
    bus->DispatchEvent(Events::OnGuardSuccess, EventArgs::GuardSuccessEventArgs(levels->GetCurrentUseData()));
  } else {
    bus->DispatchEvent(Events::OnPickupJackRewardComplete);
  }
}

}  // namespace Game::Scripts::Game::Manager
