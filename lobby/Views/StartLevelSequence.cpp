/*
 * Decides how the level held in the player data is entered and carries the entry out through
 * events on the bus. StartLevelSequence takes the mode from ChooseEntry, refuses before it changes
 * anything, then dispatches the teardown and start events and pays the stamina inside one ledger
 * action. The refill countdown comes after the payment because it judges the reduced balance. The
 * sequence does not look at the bag, so a caller with a bag limit has to check BagCount first.
 */
#include "lobby/Views/StartLevelSequence.h"

#include <algorithm>
#include <memory>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/ViewKey.h"
#include "framework/Utilities/Logger.h"
#include "framework/Views/CommonHintView.h"
#include "lobby/Events.h"

namespace Game::Scripts::Game::UIViews {

namespace {
using Framework::Manager::EventManager;
using Scripts::Define::EnterGameMode;

Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }
}  // namespace

std::optional<StartEntry> ChooseEntry() {
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  if (!player || !sundry) return std::nullopt;
  if (sundry->isFuBenGame) return StartEntry{EnterGameMode::Normal, false};
  auto* levels = Game::Manager::GameLevelDataManager::Instance();
  const int progress = levels ? levels->GetCurrentLevelValue() : 0;
  // With the progress at 33, a leveId of 33 starts as Normal and one of 31 starts as Skip; both
  // are charged.
  if (player->leveId == progress) return StartEntry{EnterGameMode::Normal, true};
  return StartEntry{EnterGameMode::Skip, true};
}

bool StartLevelSequence(StaminaRule rule) {
  auto* bus = EventManager::Instance();
  const auto entry = ChooseEntry();
  if (!bus || !entry) {
    Framework::Utilities::Logger::Error("关卡开始失败：玩家数据未加载");
    return false;
  }
  // A filled entry proves that the data source, the player and the sundry data exist, so they need
  // no further null checks here.
  auto* ds = Ds();
  auto* player = ds->mainPlayer();
  auto* sundry = ds->mainSundry();
  // A cost of 5 is covered by a balance of 5 but not by 4. A negative cost counts as not covered,
  // so it never reaches CutCoinPower.
  const bool covered = player->needVitality >= 0 && player->needVitality <= player->coinPower;
  if (entry->charged && !covered && rule == StaminaRule::RefuseWhenShort) {
    Framework::Manager::TipsManager::ShowSystemTips(kStaminaShortText);
    return false;
  }
  bus->DispatchEvent(Framework::Events::Player_RemoveModule);
  player->wizardEntity.ResetHpValue();
  bus->DispatchEvent(Framework::Events::Main_HideTopAndBottom);
  // The flag serves one start. It may be cleared only after ChooseEntry has read it; entry keeps
  // the result, so the charge below still knows this was a dungeon start.
  if (!entry->charged) sundry->isFuBenGame = false;
  bus->DispatchEvent(Framework::Events::OnStartGame,
                     std::make_shared<Game::EventArgs::StartGameEventArgs>(entry->mode, player->leveId));
  {
    // The stamina charge lands at once, whatever happens in the battle.
    Framework::DataSource::Ledger::Action charge("level start");
    if (entry->charged && covered) player->CutCoinPower(player->needVitality);
    StartStaminaRefill();
  }
  return true;
}

int BagCount() {
  auto* ds = Ds();
  auto* bag = ds ? ds->mainBag() : nullptr;
  return bag ? static_cast<int>(bag->GetAllItemList().size()) : 0;
}

void ShowFullBagDialog() {
  auto* tips = Framework::Manager::TipsManager::Instance();
  auto* bus = EventManager::Instance();
  if (!tips || !bus) return;
  tips->mHintInfo = std::make_shared<Framework::Manager::HintInfo>(kFullBagText, [] {
    // The bus is looked up again on confirm, because this lambda runs after the function has
    // returned.
    if (auto* b = EventManager::Instance()) b->DispatchEvent(Framework::Events::Player_OpenFenjieView);
  });
  Framework::Manager::ShowView(CommonHintView::Key);
}

void StartStaminaRefill() {
  // The application root's rule, kept here because the lobby starts the countdown itself.
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  auto* data = Framework::DataConfig::DataManager::Instance();
  const auto* coef = data ? data->GetCoefById("Role_Strength") : nullptr;
  if (!player || !sundry || !coef) return;
  // A countdown already running is left alone, so repeated starts do not push it back. A negative
  // param2 becomes 0 before the cast, since -1 as uint32_t would be 4294967295.
  if (player->coinPower < coef->param4 && sundry->addPlayerPowerTime == 0)
    sundry->addPlayerPowerTime = static_cast<uint32_t>(std::max(coef->param2, 0));
}

}  // namespace Game::Scripts::Game::UIViews
