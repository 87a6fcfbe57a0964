/*
 * Runs the battle screen: level and enemy counters, pause button, combo widget, skill icons and
 * the closing banner. Init decides what is visible, and SubscribeEvents then wires the bus, the
 * pause button and the icons that are active. From there the view reacts to events, and casts
 * leave it as OnActiveUseSkill, either from an icon or from a tap on the joystick area.
 * UnSubscribeEvents undoes the wiring and drops a banner still waiting. Player and level data are
 * looked up at each use instead of being kept.
 */
#include "battle/Views/MainGameView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/Events.h"
#include "battle/Views/KillAllEffectView.h"
#include "battle/Views/SkillManualPanelView.h"
#include "data/DataConfig/CsvRows.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Entity/SkillTypeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/template/FieldTable.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Game::UIViews {

namespace Events = Framework::Events;
namespace Args = EventArgs;
using Framework::Manager::EventManager;
using Framework::Manager::UIRootLayer;
using Framework::Utilities::Logger;

namespace {

Framework::DataSource::LobbyDS* Store() { return Framework::DataSource::LobbyDS::Existing(); }

// Points into the player object, which owns the unit, so use it at once and do not store it. Null
// when there is no store or no main player.
Entity::WizardEntity* LeadUnit() {
  auto* ds = Store();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  return player ? &player->wizardEntity : nullptr;
}

// The row being played; outside a battle the player's current progress row.
const Framework::DataConfig::CsvTower* PlayedRow() {
  auto* levels = Manager::GameLevelDataManager::Instance();
  if (!levels) return nullptr;
  const auto* row = levels->GetCurrentUseData();
  return row ? row : levels->GetCurrentData();
}

// Accepts null, so callers can pass an unbound reference's get() directly.
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

const engine::FieldTable& MainGameView::Schema() {
  static const engine::FieldTable table = engine::FieldTable::Of<MainGameView>()
                                              .Field("m_pauseBtn", &MainGameView::m_pauseBtn)
                                              .Field("m_towerTxt", &MainGameView::m_towerTxt)
                                              .Field("m_mousterTxt", &MainGameView::m_mousterTxt)
                                              .Field("m_autoWar", &MainGameView::m_autoWar)
                                              .Field("m_lianZhan", &MainGameView::m_lianZhan)
                                              .Field("skillIconList", &MainGameView::skillIconList);
  return table;
}

int MainGameView::EnemyTotal(const Framework::DataConfig::CsvTower* row) {
  if (!row) return 0;
  int total = 0;
  // Both lists alternate an entry with its count, so the counts sit at odd indexes: {101, 5, 102,
  // 3} adds 5 + 3 = 8. A last entry without a count adds nothing, and an empty list adds 0.
  for (const auto* list : {&row->mosterList, &row->bossList})
    for (size_t i = 1; i < list->size(); i += 2) total += (*list)[i];
  return total;
}

void MainGameView::Start() {
  if (auto* toggle = m_autoWar.get())
    if (auto* box = toggle->gameObject()->parent()) box->SetActive(false);
}

void MainGameView::Init() {
  BaseView::Init();
  // The first three groups of chapter 1 have no pause, whatever level is being replayed.
  auto* levels = Manager::GameLevelDataManager::Instance();
  const auto* progress = levels ? levels->GetCurrentData() : nullptr;
  // Judged by the progress row, not by PlayedRow. Section 1 with group 3 hides the button; section
  // 1 with group 4, or section 2 with group 1, shows it. Without a progress row it is hidden.
  SetShown(m_pauseBtn.get(), progress && (progress->groupTower > 3 || progress->section != 1));
  // The combo widget starts hidden and switches itself on at the first hit it is told of.
  SetShown(m_lianZhan.get(), false);
  ShowSkills();
}

void MainGameView::ShowSkills() {
  auto* unit = LeadUnit();
  auto* ds = Store();
  auto* skillData = ds ? ds->skillData() : nullptr;
  auto* school = skillData ? skillData->GetCurrentSkillTypeInfo() : nullptr;
  // Without a school there are no slots, so the loop below hides all the icons rather than leaving
  // old skills on screen.
  const size_t slots = school ? school->mActiveSkillLists.size() : 0;
  for (size_t i = 0; i < skillIconList.size(); ++i) {
    SkillCountDownIcon* icon = skillIconList[i].get();
    if (!icon) continue;
    // Slot i shows the unit's skill of that slot; a slot the unit does not carry is hidden.
    SkillCountDownIcon::SkillRef skill =
        unit && i < slots ? SkillCountDownIcon::SkillOfSlot(*unit, school->mActiveSkillLists[i]) : nullptr;
    icon->gameObject()->SetActive(skill != nullptr);
    if (skill) icon->ShowSkill(school->mActiveSkillLists[i], std::move(skill));
  }
}

void MainGameView::SubscribeEvents() {
  BaseView::SubscribeEvents();
  if (auto* bus = EventManager::Instance()) {
    bus->AddListener(Events::OnEnemyDeadCountChanged, this, &MainGameView::OnEnemyDeadCountChanged);
    bus->AddListener(Events::OnChangedGameLevelValue, this, &MainGameView::OnChangedGameLevelValue);
    bus->AddListener(Events::OnGameLoadComplete, this, &MainGameView::OnGameLoadComplete);
    bus->AddListener(Events::OnContinuousHurtChanged, this, &MainGameView::OnCurrentContinuousHurt);
    bus->AddListener(Events::OnEnemyDeadComplete, this, &MainGameView::OnEnemyDeadComplete);
    bus->AddListener(Events::OnGameJoystickUp, this, &MainGameView::OnGameJoystickUp);
    bus->AddListener(Events::OnActiveUseSkillComplete, this, &MainGameView::OnActiveUseSkillComplete);
  }
  // The handler captures this directly, so the connection must not outlive the view;
  // UnSubscribeEvents disconnects it.
  if (auto* btn = m_pauseBtn.get()) pauseClick_ = btn->onClick.Connect([this] { OnClickPause(); });
  for (auto& ref : skillIconList)
    if (auto* icon = ref.get(); icon && icon->gameObject()->activeSelf()) {
      icon->SubscribeEvents();
      // Captures a Ref and tests it, so a click arriving after the view is gone does nothing.
      icon->ClickReturn = [self = engine::Ref<MainGameView>(this)](const SkillCountDownIcon::SkillRef& skill) {
        if (auto* view = self.get()) view->OnClickSkill(skill);
      };
    }
}

void MainGameView::UnSubscribeEvents() {
  BaseView::UnSubscribeEvents();
  pauseClick_.Disconnect();
  if (auto* bus = EventManager::Instance()) {
    // These must mirror the AddListener calls above, event for event; a listener added there needs
    // its removal here.
    bus->RemoveListener(Events::OnEnemyDeadCountChanged, this, &MainGameView::OnEnemyDeadCountChanged);
    bus->RemoveListener(Events::OnChangedGameLevelValue, this, &MainGameView::OnChangedGameLevelValue);
    bus->RemoveListener(Events::OnGameLoadComplete, this, &MainGameView::OnGameLoadComplete);
    bus->RemoveListener(Events::OnContinuousHurtChanged, this, &MainGameView::OnCurrentContinuousHurt);
    bus->RemoveListener(Events::OnEnemyDeadComplete, this, &MainGameView::OnEnemyDeadComplete);
    bus->RemoveListener(Events::OnGameJoystickUp, this, &MainGameView::OnGameJoystickUp);
    bus->RemoveListener(Events::OnActiveUseSkillComplete, this, &MainGameView::OnActiveUseSkillComplete);
    Framework::Manager::CloseView(SkillManualPanelView::Key);
  }
  // Goes over all icons, not only the active ones, because an icon may have been hidden since it
  // was wired.
  for (auto& ref : skillIconList)
    if (auto* icon = ref.get()) {
      icon->UnSubscribeEvents();
      icon->ClickReturn = nullptr;
    }
  // A banner still due belongs to the battle that ended.
  if (killAllCall_) CancelInvoke(killAllCall_);
  killAllCall_ = 0;
}

void MainGameView::OnGameLoadComplete() {
  SetTowerNum();
  // Before the first kill is reported, the counter shows the full enemy count of the level's row.
  SetMousterNum(EnemyTotal(PlayedRow()));
}

void MainGameView::SetTowerNum() {
  auto* levels = Manager::GameLevelDataManager::Instance();
  if (!levels || !m_towerTxt.get()) return;
  // Written as node over total, such as "3/10". OnChangedGameLevelValue comes back here and reads
  // the row anew instead of using its payload.
  const auto model = levels->GetCurrentGameTower2(PlayedRow());
  m_towerTxt->SetText(std::to_string(model.CurrentNode) + "/" + std::to_string(model.AllNodes));
}

void MainGameView::SetMousterNum(int count) {
  if (auto* txt = m_mousterTxt.get()) txt->SetText(std::to_string(count));
}

void MainGameView::OnChangedGameLevelValue(const Args::TowerRowEventArgs&) { SetTowerNum(); }

void MainGameView::OnEnemyDeadCountChanged(const Args::EnemyDeadCountChangedEventArgs& e) {
  // Adds one kill per event whatever e.Count says, so the event must arrive once for each death.
  // The text takes e.Count as it is.
  if (auto* ds = Store(); ds && ds->skillData()) ds->skillData()->AddMaxKillNum(1);
  SetMousterNum(e.Count);
}

void MainGameView::OnCurrentContinuousHurt(const Args::CurrentContinuousHurtEventArgs& e) {
  if (auto* combo = m_lianZhan.get()) combo->OnCurrentContinuousHurt(e.Value);
}

void MainGameView::OnEnemyDeadComplete(const Args::EnemyDeadCompleteEventArgs&) {
  // A second report restarts the delay, so one banner is shown and not two.
  if (killAllCall_) CancelInvoke(killAllCall_);
  killAllCall_ = Invoke(
      [this] {
        // Cleared before the banner is shown, so that a later cancel does not use the handle of a
        // call already made.
        killAllCall_ = 0;
        PlayerKillAllEffect();
      },
      kKillAllDelay);
}

void MainGameView::PlayerKillAllEffect() { Framework::Manager::ShowView(KillAllEffectView::Key); }

void MainGameView::OnClickPause() {
  if (auto* sound = Framework::Manager::SoundManager::Existing()) sound->PlayClickSound();
  auto* bus = EventManager::Instance();
  // The click sound plays either way, but without a bus the pause view is not opened, since
  // nothing could be told to pause.
  if (!bus) return;
  bus->DispatchEvent(Events::OnPauseGame);
  Framework::Manager::ShowView(kGamePauseView);
}

void MainGameView::OnGameJoystickUp(const Args::GameJoystickUpEventArgs& e) {
  const engine::Vector2 d = e.UpPosition - e.DownPosition;
  // Only a release near its press point counts as a tap; at kTapDistance or beyond it was
  // steering. An offset of (3, 4) measures 5.
  if (std::sqrt(d.x * d.x + d.y * d.y) >= kTapDistance) return;
  auto* unit = LeadUnit();
  Entity::WizardSkillEntity* ready = unit ? unit->GetCanUseSkill() : nullptr;
  if (!ready) return;
  // The payload shares the unit's own skill, so the lead casts the very one it holds.
  for (const auto& skill : unit->GetWizardSkillEntities())
    if (skill.get() == ready) {
      if (auto* bus = EventManager::Instance())
        bus->DispatchEvent(Events::OnActiveUseSkill, std::make_shared<Args::ActiveUseSkillEventArgs>(skill));
      return;
    }
}

void MainGameView::OnClickSkill(const SkillCountDownIcon::SkillRef& skill) {
  for (auto& ref : skillIconList)
    if (auto* icon = ref.get()) icon->SetBusySkill();
  if (auto* bus = EventManager::Instance())
    bus->DispatchEvent(Events::OnActiveUseSkill, std::make_shared<Args::ActiveUseSkillEventArgs>(skill));
}

void MainGameView::OnActiveUseSkillComplete(const Args::ActiveUseSkillCompleteEventArgs&) {
  // Releases every icon, whichever skill finished, as the counterpart of the busy mark set in
  // OnClickSkill.
  for (auto& ref : skillIconList)
    if (auto* icon = ref.get()) icon->SetSkillComplete();
}

}  // namespace Game::Scripts::Game::UIViews
