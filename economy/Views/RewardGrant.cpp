/*
 * Turns quest rows into awards on an earnings record, pays such a record out, and counts watched
 * videos. A caller completes the record first, with AddQuestBonus if a quest row adds to it, then
 * hands it to CreditGrant. Payment is split: ItemManager credits the record, and its item list
 * goes to the player's bag.
 */
#include "economy/Views/RewardGrant.h"

#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Manager/ItemManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Economy {

using Framework::Utilities::Logger;

void AddQuestBonus(Entity::SkillEarnings& record, int questId) {
  const auto* quest = Framework::DataConfig::DataManager::Instance()->GetQuestById(questId);
  if (!quest || quest->Reward.size() < 2) {
    Logger::Error("quest " + std::to_string(questId) + " has no reward pair; its bonus is not paid");
    return;
  }
  // The list is flat, item id then count, so five numbers give two awards and the unpaired fifth
  // is left out.
  for (size_t k = 0; k + 1 < quest->Reward.size(); k += 2) record.AddQuestAward(quest->Reward[k], quest->Reward[k + 1]);
}

bool CreditGrant(const Entity::SkillEarnings& record) {
  auto* items = Game::Manager::ItemManager::Instance();
  if (!items || !items->CreditEarnings(record)) return false;
  if (record.mCsvItemList && !record.mCsvItemList->empty()) {
    auto* ds = Framework::DataSource::LobbyDS::Existing();
    if (auto* bag = ds ? ds->mainBag() : nullptr)
      bag->AddItemList(*record.mCsvItemList);
    else
      Logger::Error("no bag; the reward's items are not kept");
  }
  return true;
}

void CountWatchedVideo() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* quests = ds ? ds->mainQuest() : nullptr) quests->AddWatchPlayTime();
}

}  // namespace Game::Scripts::Economy
