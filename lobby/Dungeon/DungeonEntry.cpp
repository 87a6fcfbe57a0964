/*
 * Reads and spends the dungeon entries kept in the lobby store's entities, and launches a floor.
 * The calls build on each other: EntriesLeft gives the count for Check, Check's result goes to
 * Refuse, and false from Refuse clears the way for Start. Start does not look at the remaining
 * entries again, so its caller must have done so. Missing player data reads as no entries or makes
 * the call do nothing.
 */
#include "lobby/Dungeon/DungeonEntry.h"

#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "framework/Events.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Utilities/AssetUtility.h"
#include "lobby/Views/StartLevelSequence.h"

namespace Game::Scripts::Game::UIViews::DungeonEntry {

namespace {
Framework::DataSource::LobbyDS* Ds() { return Framework::DataSource::LobbyDS::Instance(); }
}  // namespace

int EntriesLeft(int towerType) {
  auto* ds = Ds();
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  return sundry ? sundry->GetCanUseTimeByTowerType(towerType) : 0;
}

// Types 2 to 4 raise two counters each, type 5 raises one, and other types change nothing.
void CountEntry(int towerType) {
  auto* ds = Ds();
  auto* quests = ds ? ds->mainQuest() : nullptr;
  if (!quests) return;
  switch (towerType) {
    case 2:
      ++quests->mWanLinGuanDayTime;
      ++quests->wanlingguanNum;
      break;
    case 3:
      ++quests->mShiXianDayTime;
      ++quests->shilianNum;
      break;
    case 4:
      ++quests->mZhenMoTaDayTime;
      ++quests->zhenmotaNum;
      break;
    case 5:
      ++quests->gumuNum;
      break;
    default:
      break;
  }
}

// The bag goes first, so an overfull bag with 0 entries gives FullBag; a bag holding exactly
// kDungeonBagLimit passes.
Refusal Check(bool bagChecked, int entries) {
  if (bagChecked && BagCount() > kDungeonBagLimit) return Refusal::FullBag;
  if (entries <= 0) return Refusal::NoEntries;
  return Refusal::None;
}

bool Refuse(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return false;
    case Refusal::FullBag:
      ShowFullBagDialog();
      return true;
    case Refusal::NoEntries:
      Framework::Manager::SoundManager::Click();
      Framework::Manager::TipsManager::ShowSystemTips(kNoEntriesText);
      return true;
  }
  return false;
}

void Start(int levelId, int entryType, int entriesAfter, int counterType) {
  auto* ds = Ds();
  auto* player = ds ? ds->mainPlayer() : nullptr;
  auto* sundry = ds ? ds->mainSundry() : nullptr;
  if (!player || !sundry) return;
  // The entry, the counters and the start land together.
  Framework::DataSource::Ledger::Action start("dungeon start");
  sundry->isFuBenGame = true;
  player->leveId = levelId;
  // A sequence that returns false ends the start here, with no entry spent and no quest counter
  // raised.
  if (!StartLevelSequence(StaminaRule::StartAnyway)) return;
  // A count below zero is saved as 0.
  sundry->SetCanUseTimeByTowerType(entryType, entriesAfter < 0 ? 0 : entriesAfter);
  CountEntry(counterType);
  if (auto* bus = Framework::Manager::EventManager::Instance()) bus->DispatchEvent(Framework::Events::Main_HideTopAndBottom);
  if (auto* sound = Framework::Manager::SoundManager::Instance())
    sound->PlaySound(Framework::Utilities::AssetUtility::GetSoundPath("main", "gamestar"));
}

}  // namespace Game::Scripts::Game::UIViews::DungeonEntry
