/*
 * Turns drop groups into item counts by weighted random draws. For each group the weights become
 * adjoining intervals on a number line, and each roll draws a number, finds its interval and
 * offers that item to the tally. A tally refuses an item that is at its cap, which makes the roll
 * draw again. Both tally kinds run through the same template, and the interval list is a member
 * rebuilt for each group.
 */
#include "battle/Manager/GameDropDataManager.h"

#include <algorithm>
#include <string>

#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/DataManager.h"
#include "framework/Utilities/Logger.h"
#include "framework/Utilities/Utility.h"

namespace Game::Scripts::Game::Manager {

using Framework::DataConfig::CsvDrop;
using Framework::Utilities::Logger;
using Framework::Utilities::Utility;

int GameDropDataManager::RollsOf(int dropNum) {
  if (dropNum == 1) return 1;
  if (dropNum == 2) return 8;
  return 12;
}

void GameDropDataManager::CalculateDropProbabilityInterval(const std::vector<int>& probArgs, const CsvDrop& csvDrop) {
  dropModels.clear();
  int sum = 0;
  // Entry 0 is not read; then (item id, weight) pairs. A listed-twice item keeps its last interval.
  for (size_t i = 0; i + 1 < probArgs.size(); i += 2) {
    const int itemId = probArgs[i + 1];
    auto it = dropModels.begin();
    while (it != dropModels.end() && it->first != itemId) ++it;
    // The entry is created before the test for item 0, so a listed 0 keeps an empty interval that
    // no draw can match, and its weight is skipped.
    if (it == dropModels.end()) it = dropModels.insert(dropModels.end(), {itemId, DropModel{}});
    if (itemId == 0) continue;
    // An unpaired last id weighs nothing.
    const int weight = i + 2 < probArgs.size() ? probArgs[i + 2] : 0;
    // For example, arguments {0, 7, 30, 9, 20} give item 7 the interval [0, 30) and item 9 [30,
    // 50).
    it->second = DropModel{csvDrop.dropId, sum, sum + weight};
    sum += weight;
  }
}

GameDropDataManager::DropResult GameDropDataManager::GetRandomValue(const DropModels& models, int val) {
  for (const auto& entry : models)
    if (entry.second.Min <= val && val < entry.second.Max) return entry;
  // A draw beyond the last interval yields nothing: with those weights and a range of 60, 50 to 59
  // give item 0.
  return {0, DropModel{}};
}

// False means only that the item is at its cap, which tells the roll to draw again.
bool GameDropDataManager::GetValue(DropTally& dropList, const DropResult& result) {
  if (result.first <= 0) return true;
  if (dropList.CountOf(result.first) >= kMaxPerItem) return false;
  dropList.Add(result.first);
  return true;
}

bool GameDropDataManager::GetValue(OrderedTally& dropList, const DropResult& result) {
  if (result.first <= 0) return true;
  auto it = std::find_if(dropList.begin(), dropList.end(), [&](const auto& e) { return e.first == result.first; });
  if (it == dropList.end()) {
    dropList.emplace_back(result.first, 1);
    return true;
  }
  if (it->second >= kMaxPerItem) return false;
  ++it->second;
  return true;
}

int GameDropDataManager::Calculate(DropTally& dropList, const std::vector<int>& dropIds) {
  return Roll(dropList, dropIds);
}

int GameDropDataManager::Calculate(OrderedTally& dropList, const std::vector<int>& dropIds) {
  return Roll(dropList, dropIds);
}

template <class Tally>
int GameDropDataManager::Roll(Tally& dropList, const std::vector<int>& dropIds) {
  auto* data = Framework::DataConfig::DataManager::Instance();
  int counted = 0;
  for (int id : dropIds) {
    const CsvDrop* row = data ? data->GetDropById(id) : nullptr;
    if (!row) {
      Logger::Error("掉落组不存在=>" + std::to_string(id));
      continue;
    }
    // With count 100 and prob0 40, a first draw below 40 is an empty roll, and the item draw then
    // spans a range of 60.
    const int range = row->count - row->prob0;
    if (range <= 0) {
      // Nothing to draw from: the group drops nothing rather than drawing from an empty range.
      Logger::Error("掉落组概率区间为空=>" + std::to_string(id));
      continue;
    }
    CalculateDropProbabilityInterval(row->probArgs, *row);
    const int rolls = RollsOf(row->dropNum);
    for (int r = 0; r < rolls; ++r) {
      // When prob0 is 0 no number is drawn here, so adding a draw would shift every later result
      // of the same seed.
      if (row->prob0 > 0 && Utility::Random(0, row->count) < row->prob0) continue;
      ++counted;
      // Drawing nothing also ends the tries. A roll whose tries are all refused adds no item but
      // has already been counted.
      for (int t = 0; t < kTriesPerRoll; ++t)
        if (GetValue(dropList, GetRandomValue(dropModels, Utility::Random(0, range)))) break;
    }
  }
  return counted;
}

}  // namespace Game::Scripts::Game::Manager
