#include "screens/Views/TipsDialogActions.h"

#include <memory>
#include <utility>

#include "battle/Define/EnterGameMode.h"
#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Manager/GameModule.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Events.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Views/CommonHintView.h"
#include "screens/Events.h"

namespace Game::Scripts::Game::UIViews {

namespace {

using Framework::Manager::EventManager;
using Framework::Manager::TipsManager;
namespace Events = Framework::Events;

void CloseHint() { Framework::Manager::CloseView(CommonHintView::Key); }

// Leaving the battle: its tally is credited once (taken out of the broker first), then the
// battle ends and the lobby returns.
void ConfirmExit() {
  auto* tips = TipsManager::Instance();
  {
    // What is kept and the group's restart land together.
    Framework::DataSource::Ledger::Action leave("battle left");
    if (auto tally = tips ? std::exchange(tips->dropItemInfo, nullptr) : nullptr) tally->AddAwardItem();
    // The picked-up equipment and props are kept with the currencies.
    if (auto* coordinator = Manager::GameModule::Current()) coordinator->CreditWaitingGoods();
    Manager::GameLevelDataManager::Instance()->ResetGroupProgress();
  }
  if (auto* bus = EventManager::Instance()) {
    bus->DispatchEvent(Events::OnExitGame);
    bus->DispatchEvent(Events::ResetTowerLevel);
    bus->DispatchEvent(Events::Main_ShowTopAndBottom);
  }
}

void CancelExit() {
  if (auto* bus = EventManager::Instance()) bus->DispatchEvent(Events::OnResumeGame);
}

// Continuing the unfinished group: the current level again, the lead at full life.
void WarConfirm() {
  CloseHint();
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* player = ds ? ds->mainPlayer() : nullptr) player->wizardEntity.ResetHpValue();
  auto* bus = EventManager::Instance();
  if (!bus) return;
  bus->DispatchEvent(Events::Main_HideTopAndBottom);
  const int level = Manager::GameLevelDataManager::Instance()->GetCurrentLevelValue();
  bus->DispatchEvent(Events::OnStartGame, std::make_shared<EventArgs::StartGameEventArgs>(
                                              Scripts::Define::EnterGameMode::Normal, level));
}

// Dropping it: back to the group's first level and to the lobby.
void WarCancel() {
  auto* bus = EventManager::Instance();
  if (bus) bus->DispatchEvent(Events::ResetTowerLevel);
  CloseHint();
  if (bus) bus->DispatchEvent(Events::Skill_Return);
}

}  // namespace

void InstallTipsDialogActions(engine::Engine& engine) {
  auto& actions = Framework::Manager::TipsDialogActions::Of(engine);
  actions.confirmExit = ConfirmExit;
  actions.cancelExit = CancelExit;
  actions.warConfirm = WarConfirm;
  actions.warCancel = WarCancel;
}

}  // namespace Game::Scripts::Game::UIViews
