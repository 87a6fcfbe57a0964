/*
 * Runs the battle screen of a dungeon floor: its clock, its wave, kill and currency texts, and the
 * ways the floor ends. Init sets the texts by the row's towerType, the load event picks the time
 * and starts a one-second tick, and Step counts _maxTime down in milliseconds, to the next wave on
 * type 2 and to the floor's end elsewhere. Battle events change the same state between ticks:
 * _isPause asks the tick to stop, and _isAddCount tells whether it is running. Pickups gather in
 * _allMagicValue and _allJadeValue until a confirmed leave credits them to the player.
 */
#include "lobby/Dungeon/EctypeGameView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "battle/Manager/TombRun.h"
#include "battle/Views/SkillManualPanelView.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Utilities.h"
#include "framework/Views/CommonHintView.h"
#include "screens/Items/DropItemInfo.h"

namespace Game::Scripts::Game::UIViews {

namespace {
namespace Events = Framework::Events;
using Framework::Manager::EventManager;
using Framework::Utilities::Utilities;

// May be null; each caller checks it before reading an entity.
Framework::DataSource::LobbyDS* Store() { return Framework::DataSource::LobbyDS::Existing(); }

const Framework::DataConfig::CsvTower* PlayedRow() {
  auto* levels = Manager::GameLevelDataManager::Instance();
  return levels ? levels->GetCurrentUseData() : nullptr;
}

// Like the SetShown pair below, it skips a null target, so callers can pass an unbound field's
// get() straight in.
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// Takes milliseconds and drops the part below a second: 5999 is formatted as 5 seconds.
std::string Clock(int32_t ms) { return Utilities::FormatMinuteToString(ms / 1000); }

void Dispatch(const Framework::Manager::EventKey<void>& key) {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(key);
}

// The currency a jack item stands for and its amount; {0, 0} for any other row, and for a jack
// row without an amount (worthless, as in the reward lists).
std::pair<int, int> JackOf(int itemId) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* row = data ? data->GetItemById(itemId) : nullptr;
  // privateData needs two values, the id of the currency's own item row and the amount.
  if (!row || (row->itemType != 7 && row->itemType != 8) || row->privateData.size() < 2 || row->privateData[0] <= 0)
    return {0, 0};
  // The currency is the target row's itemType. A jack row with privateData {5, 30}, where item 5
  // has itemType 2, gives {2, 30}. If item 5 is missing the result is {0, 30}, and type 0 matches
  // no currency in OnPickupEnemyJackReward, so the amount is dropped.
  const auto* target = data->GetItemById(row->privateData[0]);
  return {target ? target->itemType : 0, row->privateData[1]};
}
}  // namespace

// Ties each field name to the member that holds it; the table is built on the first call and
// shared by later ones.
const engine::FieldTable& EctypeGameView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<EctypeGameView>()
                                              .Field("m_pauseBtn", &EctypeGameView::m_pauseBtn)
                                              .Field("m_autoWar", &EctypeGameView::m_autoWar)
                                              .Field("m_killTitleTxt", &EctypeGameView::m_killTitleTxt)
                                              .Field("m_magicTitleTxt", &EctypeGameView::m_magicTitleTxt)
                                              .Field("m_killTxt", &EctypeGameView::m_killTxt)
                                              .Field("m_magicTxt", &EctypeGameView::m_magicTxt)
                                              .Field("m_leaveTimeTxt", &EctypeGameView::m_leaveTimeTxt)
                                              .Field("m_titleTxt", &EctypeGameView::m_titleTxt)
                                              .Field("m_lifeTxt", &EctypeGameView::m_lifeTxt)
                                              .Field("m_boTxt", &EctypeGameView::m_boTxt)
                                              .Field("m_lianZhan", &EctypeGameView::m_lianZhan)
                                              .Field("m_defaultGo", &EctypeGameView::m_defaultGo)
                                              .Field("m_suoWeiGo", &EctypeGameView::m_suoWeiGo);
  return table;
}

void EctypeGameView::Start() {
  // Hides the toggle's parent rather than the toggle, so whatever else sits in that box goes with
  // it.
  if (auto* toggle = m_autoWar.get())
    if (auto* box = toggle->gameObject()->parent()) box->SetActive(false);
}

// Milliseconds between guard waves: the first birthType value of the kGuardRow row, or
// kDefaultLimit when the row or the list is missing. It depends on Init having looked the row up.
int EctypeGameView::GuardInterval() const {
  return _suoWeiTower && !_suoWeiTower->birthType.empty() ? _suoWeiTower->birthType[0] : kDefaultLimit;
}

// Clears the counts and the left_ latch, so a view that is initialised again starts a new run from
// zero and can be left again.
void EctypeGameView::Init() {
  BaseView::Init();
  _killNum = _runKills = _allMagicValue = _allJadeValue = 0;
  _isPause = false;
  left_ = false;
  SetText(m_killTxt.get(), "0");
  SetText(m_magicTxt.get(), "0");
  SetShown(m_lianZhan.get(), false);
  auto* data = Framework::DataConfig::DataManager::Instance();
  _suoWeiTower = data ? data->GetTowerById(kGuardRow) : nullptr;
  _csvTower = PlayedRow();
  switch (_csvTower ? _csvTower->towerType : 0) {
    case 2:
      SetShown(m_defaultGo.get(), false);
      SetShown(m_suoWeiGo.get(), true);
      SetText(m_titleTxt.get(), "下一波");
      SetText(m_lifeTxt.get(), "20/20");
      _maxCount = _suoWeiTower ? static_cast<int32_t>(_suoWeiTower->batchList.size()) : 0;
      SetText(m_boTxt.get(), fmt::format("{0}/{1}", _maxCount, _maxCount));
      break;
    case 3:
      SetText(m_killTitleTxt.get(), "击杀:");
      if (auto* t = m_killTitleTxt.get()) t->alignment = engine::TextAnchor::UpperLeft;
      SetText(m_magicTitleTxt.get(), "修为:");
      SetText(m_titleTxt.get(), "剩余时间");
      for (auto* t : {m_magicTitleTxt.get(), m_killTxt.get(), m_magicTxt.get()}) SetShown(t, true);
      SetShown(m_defaultGo.get(), true);
      SetShown(m_suoWeiGo.get(), false);
      break;
    case 4:
      SetText(m_killTitleTxt.get(), _csvTower->sectionName);
      if (auto* t = m_killTitleTxt.get()) t->alignment = engine::TextAnchor::UpperCenter;
      for (auto* t : {m_magicTitleTxt.get(), m_killTxt.get(), m_magicTxt.get()}) SetShown(t, false);
      // Type 4 shares the default pane and the clock title with type 5.
      [[fallthrough]];
    case 5:
      SetShown(m_defaultGo.get(), true);
      SetShown(m_suoWeiGo.get(), false);
      SetText(m_titleTxt.get(), "剩余时间");
      break;
    default:
      break;
  }
}

// Every listener added here has its match in UnSubscribeEvents, with the same key and method; a
// new event must be added to both.
void EctypeGameView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Events::OnGameLoadComplete, this, &EctypeGameView::OnGameLoadComplete);
    bus->AddListener(Events::OnCurrentEnemyDeadCountChanged, this, &EctypeGameView::OnCurrentEnemyDeadCountChanged);
    bus->AddListener(Events::OnContinuousHurtChanged, this, &EctypeGameView::OnCurrentContinuousHurt);
    bus->AddListener(Events::OnPickupEnemyJackReward, this, &EctypeGameView::OnPickupEnemyJackReward);
    bus->AddListener(Events::OnEnemyBatchUpdate, this, &EctypeGameView::OnEnemyBatchUpdate);
    bus->AddListener(Events::OnGuardHpUpdate, this, &EctypeGameView::OnGuardHpUpdate);
    bus->AddListener(Events::OnGuardFailure, this, &EctypeGameView::OnGuardFailure);
    bus->AddListener(Events::OnLeadSection, this, &EctypeGameView::OnLeadSection);
    bus->AddListener(Events::OnLeadDead, this, &EctypeGameView::OnLeadDead);
    bus->AddListener(Events::OnLeadRebirth, this, &EctypeGameView::OnLeadRebirth);
    bus->AddListener(Events::OnGameJoystickUp, this, &EctypeGameView::OnGameJoystickUp);
  }
  // The handler captures this, so the connection is kept for UnSubscribeEvents to cut.
  if (auto* btn = m_pauseBtn.get()) pauseClick_ = btn->onClick.Connect([this] { OnClickPause(); });
}

void EctypeGameView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  // The repeating call captures this as well, so the tick must end when the view stops listening.
  StopTick();
  pauseClick_.Disconnect();
  if (auto* bus = EventManager::Instance()) {
    bus->RemoveListener(Events::OnGameLoadComplete, this, &EctypeGameView::OnGameLoadComplete);
    bus->RemoveListener(Events::OnCurrentEnemyDeadCountChanged, this, &EctypeGameView::OnCurrentEnemyDeadCountChanged);
    bus->RemoveListener(Events::OnContinuousHurtChanged, this, &EctypeGameView::OnCurrentContinuousHurt);
    bus->RemoveListener(Events::OnPickupEnemyJackReward, this, &EctypeGameView::OnPickupEnemyJackReward);
    bus->RemoveListener(Events::OnEnemyBatchUpdate, this, &EctypeGameView::OnEnemyBatchUpdate);
    bus->RemoveListener(Events::OnGuardHpUpdate, this, &EctypeGameView::OnGuardHpUpdate);
    bus->RemoveListener(Events::OnGuardFailure, this, &EctypeGameView::OnGuardFailure);
    bus->RemoveListener(Events::OnLeadSection, this, &EctypeGameView::OnLeadSection);
    bus->RemoveListener(Events::OnLeadDead, this, &EctypeGameView::OnLeadDead);
    bus->RemoveListener(Events::OnLeadRebirth, this, &EctypeGameView::OnLeadRebirth);
    bus->RemoveListener(Events::OnGameJoystickUp, this, &EctypeGameView::OnGameJoystickUp);
  }
  Framework::Manager::CloseView(SkillManualPanelView::Key);
}

void EctypeGameView::OnGameLoadComplete() {
  // Read again at load, since the level manager's current row may differ from the one Init saw.
  _csvTower = PlayedRow();
  _maxTime = _csvTower && _csvTower->timeLimit > 0 ? _csvTower->timeLimit : kDefaultLimit;
  _isShuoWei = _csvTower && _csvTower->towerType == 2;
  // On type 2 the clock measures the gap between waves, so the interval replaces the row's time
  // limit.
  if (_isShuoWei) _maxTime = GuardInterval();
  SetText(m_leaveTimeTxt.get(), Clock(_maxTime));
  // Ends a tick left from an earlier load, so that two never count the same clock down.
  StopTick();
  StartTick();
}

// ---- the tick ----

void EctypeGameView::StartTick() {
  // Set before the first step because that step may call StopTick. The flag is then false again
  // and no repeat is scheduled, which would otherwise run on after the stop.
  _isAddCount = true;
  Step();
  if (_isAddCount) tick_ = InvokeRepeating([this] { Step(); }, 1.0f, 1.0f);
}

void EctypeGameView::StopTick() {
  if (tick_) CancelInvoke(tick_);
  tick_ = 0;
  _isAddCount = false;
}

void EctypeGameView::Step() {
  // OnClickPause and OnLeadSection only raise the flag; the tick ends itself here, without taking
  // time off, on its next step.
  if (_isPause) {
    StopTick();
    return;
  }
  if (_isShuoWei) GuardStep();
  else LimitStep();
}

// An interval of 2500 steps through 2500, 1500, 500, -500 and -1500. The text is 00:00 from 500
// on, and the next wave is asked for at -500, the single value in the range above -1000 up to 0.
// The clock then runs on below zero until OnEnemyBatchUpdate sets a new interval.
void EctypeGameView::GuardStep() {
  const int32_t now = _maxTime;
  if (now >= 1000) {
    SetText(m_leaveTimeTxt.get(), Clock(now));
  } else {
    SetText(m_leaveTimeTxt.get(), "00:00");
    // Once, on the step that reaches the end of the interval.
    if (now > -1000 && now <= 0) Dispatch(Events::OnGenerateNextBatchEnemy);
  }
  _maxTime = now - 1000;
}

// Each branch tests the value before the step, the one after it, or both, so that its action
// happens on a single step. From 2000 the first step shows 1 second, the step that starts at 0
// shows 00:00 and pauses the game, and the ending waits until the count crosses kEndAfterPause.
void EctypeGameView::LimitStep() {
  const int32_t old = _maxTime;
  _maxTime = old - 1000;
  if (_maxTime > 0) {
    // Passes on the step that crosses five seconds, 6000 to 5000 or 5500 to 4500; a clock that
    // starts at 5000 or less gives no warning.
    if (old > 5000 && _maxTime <= 5000) Framework::Manager::TipsManager::ShowSystemTips("5秒后副本结束");
    SetText(m_leaveTimeTxt.get(), Clock(_maxTime));
  } else if (old > -1000 && old <= 0) {
    SetText(m_leaveTimeTxt.get(), "00:00");
    Dispatch(Events::OnPauseGame);
  } else if (_maxTime <= kEndAfterPause && old > kEndAfterPause) {
    const auto* row = _csvTower;
    // Running out of time loses a type 4 floor; on the other types it completes the section and
    // shows the rewards.
    if (row && row->towerType == 4) {
      Lose();
    } else if (row) {
      // A multi-room run ends once, with the floor chosen for it, whichever room the clock stops in.
      if (Scripts::Define::LevelKind::Of(*row).MultiArea())
        if (auto* run = Manager::TombRun::Current(); run && run->Running()) {
          // If End() returns false the clock just stops, with no section event and no reward
          // tally.
          if (!run->End()) {
            StopTick();
            return;
          }
          // From here the event and the reward items use the run's last room instead of _csvTower.
          row = run->LastRoom();
        }
      if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Events::OnLeadSection, EventArgs::TowerRowEventArgs(row));
      // Adds the row's rewards to the items gathered in the fight and shows the magic total. Only
      // the text changes; _allMagicValue keeps the sum of the pickups.
      DropItemInfo tally;
      tally.ClearInfo();
      tally.AddRewardItem(row->rewardItems, nullptr, nullptr);
      if (auto* module = Manager::GameModule::Current()) tally.AddDropItem(module->GetFightItemList(), nullptr, nullptr);
      SetText(m_magicTxt.get(), std::to_string(tally.allMagicValue));
    }
    SetText(m_leaveTimeTxt.get(), "00:00");
    StopTick();
  }
}

// Shared by the type 4 time-out and the guard's failure. The tally with the floor's row is put on
// the module before the lost view opens.
void EctypeGameView::Lose() {
  if (auto* module = Manager::GameModule::Current()) {
    auto tally = std::make_shared<EctypeWarInfo>();
    tally->mCsvTower = _csvTower;
    module->mEctypeWarInfo = tally;
  }
  Framework::Manager::ShowView(kLostView);
}

// ---- the battle's events ----

void EctypeGameView::OnEnemyBatchUpdate(const EventArgs::EnemyBatchUpdateEventArgs& e) {
  // Type 4 shows no wave count or wave tips.
  if (_csvTower && _csvTower->towerType == 4) return;
  SetText(m_boTxt.get(), fmt::format("{0}/{1}", e.CurrentBatchValue, e.TotalBatchCount));
  if (e.CurrentBatchValue == e.TotalBatchCount) {
    SetText(m_titleTxt.get(), "最后一波");
    Framework::Manager::TipsManager::ShowSystemTips("最后一波怪物来袭");
  } else {
    // A tomb's next room starts its waves again: its clock takes its title back.
    if (_csvTower && _csvTower->towerType == 5) SetText(m_titleTxt.get(), "剩余时间");
    Framework::Manager::TipsManager::ShowSystemTips(fmt::format("第{0}波怪物来袭", e.CurrentBatchValue));
  }
  // Only the guard's clock counts to the next wave; the other floors' time limit runs on.
  if (_isShuoWei) _maxTime = GuardInterval();
}

void EctypeGameView::OnGuardHpUpdate(const EventArgs::GuardHpUpdateEventArgs& e) {
  SetText(m_lifeTxt.get(), fmt::format("{0}/20", e.Hp));
  // At 0 the clock stops, so no further wave is asked for, and the game pauses; the lost view
  // follows from OnGuardFailure.
  if (e.Hp != 0) return;
  StopTick();
  Dispatch(Events::OnPauseGame);
}

void EctypeGameView::OnGuardFailure(const EventArgs::GuardFailureEventArgs&) {
  _isPause = true;
  StopTick();
  Lose();
}

void EctypeGameView::OnLeadSection(const EventArgs::TowerRowEventArgs&) { _isPause = true; }

void EctypeGameView::OnLeadDead(const std::string&) {
  _isPause = true;
  StopTick();
}

// Restarts the clock only if it has stopped. StartTick steps at once, so a time limit with 8000
// left goes straight to 7000.
void EctypeGameView::OnLeadRebirth() {
  _isPause = false;
  if (!_isAddCount) StartTick();
}

void EctypeGameView::OnPickupEnemyJackReward(const EventArgs::PickupJackRewardEventArgs& e) {
  const auto [type, amount] = JackOf(e.ItemId);
  // Jade has no text here and is only summed; magic is summed and shown.
  if (type == 3) _allJadeValue += amount;
  if (type != 2) return;
  _allMagicValue += amount;
  SetText(m_magicTxt.get(), std::to_string(_allMagicValue));
}

void EctypeGameView::OnCurrentEnemyDeadCountChanged(const EventArgs::CurrentEnemyDeadCountChangedEventArgs& e) {
  // The count starts again in each room of a multi-room map: a count below the last one is counted
  // from zero, never as a loss.
  const int32_t gained = e.Count >= _killNum ? e.Count - _killNum : std::max<int32_t>(e.Count, 0);
  // Counts of 5, 7 and then 2 in a new room give gains of 5, 2 and 2, so the skill data and the
  // shown total both rise by 9.
  if (auto* ds = Store(); ds && ds->skillData() && gained > 0) ds->skillData()->AddMaxKillNum(gained);
  // Stored even when nothing was gained, so a drop to 0 becomes the new base: 7, 0, 2 adds 2 for
  // the last step.
  _killNum = e.Count;
  // The screen counts the run's kills, not the room's.
  if (gained > 0) _runKills += gained;
  SetText(m_killTxt.get(), std::to_string(_runKills));
}

void EctypeGameView::OnCurrentContinuousHurt(const EventArgs::CurrentContinuousHurtEventArgs& e) {
  if (auto* combo = m_lianZhan.get()) combo->OnCurrentContinuousHurt(e.Value);
}

void EctypeGameView::OnGameJoystickUp(const EventArgs::GameJoystickUpEventArgs& e) {
  const engine::Vector2 d = e.UpPosition - e.DownPosition;
  // A release closer than kTapDistance to the press is a tap and uses a skill; a move of (3, 4)
  // measures 5. Longer moves are joystick drags and are ignored.
  if (std::sqrt(d.x * d.x + d.y * d.y) >= kTapDistance) return;
  auto* ds = Store();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  Entity::WizardSkillEntity* ready = player ? player->wizardEntity.GetCanUseSkill() : nullptr;
  if (!ready) return;
  // GetCanUseSkill gives a plain pointer while the event carries a shared one, so the list is
  // searched for the entry that owns the ready skill.
  for (const auto& skill : player->wizardEntity.GetWizardSkillEntities())
    if (skill.get() == ready) {
      if (auto* bus = EventManager::Instance())
        bus->DispatchEvent(Events::OnActiveUseSkill, std::make_shared<EventArgs::ActiveUseSkillEventArgs>(skill));
      return;
    }
}

// ---- pause and leave ----

void EctypeGameView::OnClickPause() {
  _isPause = true;
  Framework::Manager::SoundManager::Click();
  Dispatch(Events::OnPauseGame);
  auto* tips = Framework::Manager::TipsManager::Instance();
  if (!tips) return;
  // The hint may outlive this view, so its callbacks hold a reference they check before use
  // instead of this.
  engine::Ref<EctypeGameView> self(this);
  tips->mHintInfo = std::make_shared<Framework::Manager::HintInfo>(
      kLeaveText,
      [self] {
        if (auto* v = self.get()) v->ConfirmEctypeDelayCall();
      },
      [self] {
        if (auto* v = self.get()) v->CancelDelayCall();
      });
  Framework::Manager::ShowView(CommonHintView::Key);
}

void EctypeGameView::ConfirmEctypeDelayCall() {
  // A second confirmation would credit the pickups again; Init clears the latch.
  if (left_) return;
  left_ = true;
  {
    // What was picked up leaves with the player, both currencies as the battle's own pause screen
    // credits them; the floor's rewards are forfeited.
    Framework::DataSource::Ledger::Action leave("dungeon leave");
    auto* ds = Store();
    if (auto* player = ds ? ds->mainPlayer() : nullptr) {
      if (_allMagicValue > 0) player->AddCoinMagic(_allMagicValue);
      if (_allJadeValue > 0) player->AddCoinJade(_allJadeValue);
    }
    if (auto* module = Manager::GameModule::Current()) module->CreditWaitingGoods();
  }
  // Sent after the ledger action's scope has closed, so the credits are complete before the game
  // is told to exit.
  Dispatch(Events::OnExitGame);
  Dispatch(Events::Main_ShowTopAndBottom);
}

void EctypeGameView::CancelDelayCall() {
  _isPause = false;
  // Resuming before the next step finds the old tick still running; starting another would count
  // two seconds for each one.
  if (!_isAddCount) StartTick();
  Dispatch(Events::OnResumeGame);
}

}  // namespace Game::Scripts::Game::UIViews
