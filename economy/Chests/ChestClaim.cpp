/*
 * Opens a chest and pays its rewards in two steps that share only the roll text in the settings
 * store. Open starts the cooldown, rolls and stores; Take or TakeDoubled later reads that text
 * back, credits it through ItemManager and deletes the key, so a roll once taken is no longer
 * there to take. Each of these three wraps its changes in a Ledger action. In the code a roll
 * travels as Entries, in the store as a flat list of numbers, with ToEntries and ToPairs between
 * the two.
 */
#include "economy/Chests/ChestClaim.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "battle/Manager/GameDropDataManager.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/Ledger.h"
#include "data/DataSource/LobbyDS.h"
#include "data/DataSource/SettingManager.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Manager/ItemManager.h"
#include "framework/Utilities/Logger.h"

namespace Game::Scripts::Economy {

using Entity::MainSundryEntity;
using Entity::TreasureBoxType;
using Framework::DataSource::Ledger;
using Framework::Utilities::Logger;

namespace {

constexpr int kJadeId = 1001;
constexpr int kMagicId = 1003;

MainSundryEntity* Sundry() {
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  return ds ? ds->mainSundry() : nullptr;
}

// The waiting roll as "id,count,id,count..." ("" or absent when none waits). Kept apart from the
// sundries so the saved sundries keep their form; staged in the open action like every value.
std::vector<int> StoredRoll() {
  auto* settings = Framework::DataSource::SettingManager::Instance();
  std::vector<int> pairs;
  if (!settings) return pairs;
  const std::string text = settings->ValueText(ChestClaim::kRollKey);
  // Splits on commas: "1001,50" gives 1001 and 50. std::stoi throws on an empty or oversized
  // number, and one such entry drops the whole list, since a single gap would shift every later id
  // into a count's place.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    try {
      pairs.push_back(std::stoi(text.substr(at, end - at)));
    } catch (const std::exception&) {
      Logger::Error(std::string("chest: the saved roll \"") + text + "\" is not a list of numbers; it is dropped");
      return {};
    }
    at = end + 1;
  }
  return pairs;
}

void StoreRoll(const std::vector<int>& pairs) {
  auto* settings = Framework::DataSource::SettingManager::Instance();
  if (!settings) return;
  if (pairs.empty()) {
    settings->DeleteKey(ChestClaim::kRollKey);
    return;
  }
  std::string text;
  for (int v : pairs) text += (text.empty() ? "" : ",") + std::to_string(v);
  settings->SetString(ChestClaim::kRollKey, text);
}

// Doubles in 64 bits before capping, because 2 * count can overflow an int: 1500000000 becomes
// 3000000000 and is returned as 2147483647.
int Doubled(int count) {
  return static_cast<int>(std::min<int64_t>(2LL * count, std::numeric_limits<int32_t>::max()));
}

void Credit(const ChestClaim::Entries& entries, bool doubled) {
  auto* items = Game::Manager::ItemManager::Instance();
  if (!items) {
    Logger::Error("chest: no item manager; the roll is not credited");
    return;
  }
  for (const auto& [id, count] : entries) items->AddPlayerCoinByID(id, doubled ? Doubled(count) : count);
}

}  // namespace

int32_t ChestClaim::Cooldown(int index) {
  if (index < 0 || index > 2) return 0;
  const auto* coef = Framework::DataConfig::DataManager::Instance()->GetCoefById("Box_GoldenKey");
  if (!coef) return kDefaultCooldowns[index];
  const int32_t params[3] = {coef->param1, coef->param2, coef->param3};
  return params[index];
}

ChestClaim::Entries ChestClaim::Roll(const Framework::DataConfig::CsvWizard& row) {
  Game::Manager::GameDropDataManager::OrderedTally tally;
  Game::Manager::GameDropDataManager::Instance()->Calculate(tally, row.dorpId);
  const auto& fixed = row.skillList;
  // A list of any other length, 3 or 8 entries say, adds nothing at all. With 2001 rolled at a
  // count of 3 and a fixed list of 2001, 5, 1001, 100, the result is 2001 with 8, then 1001 with
  // 100.
  if (fixed.size() == 2 || fixed.size() == 4 || fixed.size() == 6) {
    for (size_t k = 0; k + 1 < fixed.size(); k += 2) {
      auto it = std::find_if(tally.begin(), tally.end(), [&](const auto& e) { return e.first == fixed[k]; });
      if (it == tally.end())
        tally.emplace_back(fixed[k], fixed[k + 1]);
      else
        it->second = static_cast<int>(std::min<int64_t>(int64_t{it->second} + fixed[k + 1], std::numeric_limits<int32_t>::max()));
    }
  }
  return tally;
}

bool ChestClaim::Open(int index, const Framework::DataConfig::CsvWizard& row) {
  MainSundryEntity* sundry = Sundry();
  if (!sundry || index < 0 || index > 2) {
    Logger::Error("chest: no sundries, or chest index " + std::to_string(index) + " outside 0 to 2; not opened");
    return false;
  }
  Ledger::Action open("chest opening");
  if (const auto left = StoredRoll(); !left.empty()) {
    // Only a tap before the last roll's claim reaches here (the reveal covers the page): that roll
    // is the player's, so it is paid before the new one replaces it.
    Logger::Warning("chest: a roll was still unclaimed at the next opening; it is credited first");
    Credit(ToEntries(left), false);
  }
  // The box types count from 1, so chest 0 is type 1.
  const auto type = static_cast<TreasureBoxType>(index + 1);
  sundry->SetBaoXianLeaveTime(type, Cooldown(index));
  sundry->SetIndex_bx(index);
  // Overwrites the old roll, which is why that one had to be credited above. An empty new roll
  // deletes the key, so the old one can't stay behind and be paid again.
  StoreRoll(ToPairs(Roll(row)));
  sundry->AddOpenBoxTimeByType(type);
  // A failed save isn't undone: the opening already stands in memory, so the caller still gets
  // true and goes on to the reveal.
  if (!open.Close()) Logger::Error("chest: saving the opening failed; the next save writes it");
  return true;
}

ChestClaim::Entries ChestClaim::Pending() {
  return ToEntries(StoredRoll());
}

bool ChestClaim::HasPending() {
  return !StoredRoll().empty();
}

bool ChestClaim::Take() {
  const auto pairs = StoredRoll();
  // Without the sundries nothing is credited and the roll stays stored for a later call.
  if (!Sundry() || pairs.empty()) return false;
  Ledger::Action take("chest take");
  Credit(ToEntries(pairs), false);
  StoreRoll({});
  if (!take.Close()) Logger::Error("chest: saving the take failed; the next save writes it");
  return true;
}

bool ChestClaim::TakeDoubled() {
  MainSundryEntity* sundry = Sundry();
  const auto pairs = StoredRoll();
  if (!sundry || pairs.empty()) return false;
  Ledger::Action take("chest doubled take");
  const Entries entries = ToEntries(pairs);
  Credit(entries, true);
  // Cleared first so that an earlier chest's rewards don't mix in. A roll of 1001 with 50 and 2001
  // with 3 credits 100 and 6, but is listed as 1001, 50, 2001, 6.
  sundry->rewardList_bx.clear();
  for (const auto& [id, count] : entries) {
    sundry->rewardList_bx.push_back(id);
    sundry->rewardList_bx.push_back(id == kJadeId || id == kMagicId ? count : Doubled(count));
  }
  StoreRoll({});
  auto* ds = Framework::DataSource::LobbyDS::Existing();
  if (auto* quests = ds ? ds->mainQuest() : nullptr) quests->AddWatchPlayTime();
  if (!take.Close()) Logger::Error("chest: saving the doubled take failed; the next save writes it");
  return true;
}

void ChestClaim::SettleUnclaimed() {
  // Tested here as well as in Take, so that the warning is logged only when a roll really waits.
  if (!HasPending()) return;
  Logger::Warning("chest: the last opening was not claimed before the game ended; its roll is credited now");
  Take();
}

ChestClaim::Entries ChestClaim::ToEntries(const std::vector<int>& pairs) {
  Entries entries;
  // Testing k + 1 keeps an odd list from being read past its end: five numbers give two entries
  // and the fifth is left out.
  for (size_t k = 0; k + 1 < pairs.size(); k += 2) entries.emplace_back(pairs[k], pairs[k + 1]);
  if (pairs.size() % 2 != 0) Logger::Error("chest: a saved roll has an unpaired last entry; it is left out");
  return entries;
}

std::vector<int> ChestClaim::ToPairs(const Entries& entries) {
  std::vector<int> pairs;
  pairs.reserve(entries.size() * 2);
  for (const auto& [id, count] : entries) {
    pairs.push_back(id);
    pairs.push_back(count);
  }
  return pairs;
}

}  // namespace Game::Scripts::Economy
