// The enemy, lead and item row caches the battle looks rows up in.
#include <gtest/gtest.h>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameEnemyDataManager.h"
#include "data/DataSource/GameItemDataManager.h"
#include "data/DataSource/GameLeadDataManager.h"
#include "engine/core/Log.h"
#include "tests/kit/World.h"

namespace {

using Framework::DataConfig::DataManager;
using Game::Scripts::Game::Manager::GameEnemyDataManager;
using Game::Scripts::Game::Manager::GameItemDataManager;
using Game::Scripts::Game::Manager::GameLeadDataManager;

// Unit 7 appears twice (first a lead row, then an enemy row): each cache keeps only its own side.
// Item 3001 appears twice and item 0 is no item.
const char* kRows = R"({
  "wizardList": [
    {"wizardId": 1001, "type": 1, "name": "melee"},
    {"wizardId": 7, "type": 4, "name": "sword school"},
    {"wizardId": 5001, "type": 5, "name": "wolf"},
    {"wizardId": 7, "type": 6, "name": "elite seven"},
    {"wizardId": 9001, "type": 10, "name": "chest"},
    {"wizardId": 7, "type": 7, "name": "second elite seven"}
  ],
  "itemList": [
    {"itemId": 0, "itemName": "nothing"},
    {"itemId": 1001, "itemName": "jade"},
    {"itemId": 3001, "itemName": "first sword"},
    {"itemId": 3001, "itemName": "second sword"}
  ]
})";

// Loading is a separate step and not part of the set-up, so that a test can call Init on the
// caches while there is no configuration yet.
class BattleLookupsTest : public fwtest::WorldTest {
 protected:
  void Load() { ASSERT_TRUE(DataManager::Instance()->Init(kRows)); }
};

// Checks each id against both unit caches, as a row belongs to one side by its type. Id 7 shows
// why: the enemy cache must pass over the type 4 row and return the type 6 one, while the lead
// cache returns the type 4 one.
TEST_F(BattleLookupsTest, EachCacheFindsTheFirstRowOfItsOwnKind) {
  Load();
  GameEnemyDataManager::Instance()->Init();
  GameLeadDataManager::Instance()->Init();
  GameItemDataManager::Instance()->Init();
  auto* enemies = GameEnemyDataManager::Instance();
  auto* leads = GameLeadDataManager::Instance();
  auto* items = GameItemDataManager::Instance();

  struct Case {
    int id;
    const char* enemy;  // nullptr: no row
    const char* lead;
  } cases[] = {
      {1001, nullptr, "melee"},          {7, "elite seven", "sword school"}, {5001, "wolf", nullptr},
      {9001, "chest", nullptr},          {4242, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto* enemy = enemies->GetDataById(c.id);
    const auto* lead = leads->GetDataById(c.id);
    if (c.enemy) {
      // A fatal check, because the next line reads through the pointer.
      ASSERT_NE(enemy, nullptr);
      EXPECT_EQ(enemy->name, c.enemy);
    } else {
      EXPECT_EQ(enemy, nullptr);
    }
    if (c.lead) {
      ASSERT_NE(lead, nullptr);
      EXPECT_EQ(lead->name, c.lead);
    } else {
      EXPECT_EQ(lead, nullptr);
    }
  }
  // The lists keep duplicates although a lookup returns the first: 5001, 9001 and both enemy rows
  // of id 7 make four.
  EXPECT_EQ(enemies->EnemyRows().size(), 4u);
  EXPECT_EQ(leads->LeadRows().size(), 2u);
  // The cached rows are the configuration's own.
  EXPECT_EQ(leads->GetDataById(1001), &DataManager::Instance()->wizardList()[0]);

  ASSERT_NE(items->GetItemByID(3001), nullptr);
  EXPECT_EQ(items->GetItemByID(3001)->itemName, "first sword");
  // Index 2, because the table itself still holds the item 0 row at index 0.
  EXPECT_EQ(items->GetItemByID(3001), &DataManager::Instance()->itemList()[2]);
  EXPECT_EQ(items->GetItemByID(0), nullptr);
  EXPECT_EQ(items->GetItemByID(1002), nullptr);
  // 1001 and both 3001 rows; the item 0 row is left out.
  EXPECT_EQ(items->ItemRows().size(), 3u);
}

// An Init that comes too early must log an error and leave the cache unfilled, not mark it as
// done, or the later Init would have no effect and lookups would go on returning null.
TEST_F(BattleLookupsTest, InitBeforeTheConfigurationIsLoadedFillsLater) {
  // The capture has to be in place before the Init calls whose messages it should hold.
  engine::LogCapture log;
  GameEnemyDataManager::Instance()->Init();
  GameLeadDataManager::Instance()->Init();
  GameItemDataManager::Instance()->Init();
  EXPECT_TRUE(log.ContainsError("GameEnemyDataManager: the configuration is not loaded"));
  EXPECT_FALSE(GameEnemyDataManager::Instance()->IsInitialize());
  EXPECT_EQ(GameEnemyDataManager::Instance()->GetDataById(5001), nullptr);

  Load();
  GameEnemyDataManager::Instance()->Init();
  GameLeadDataManager::Instance()->Init();
  GameItemDataManager::Instance()->Init();
  EXPECT_TRUE(GameEnemyDataManager::Instance()->IsInitialize());
  EXPECT_NE(GameEnemyDataManager::Instance()->GetDataById(5001), nullptr);
  EXPECT_NE(GameLeadDataManager::Instance()->GetDataById(1001), nullptr);
  EXPECT_NE(GameItemDataManager::Instance()->GetItemByID(1001), nullptr);

  // Filled once: a second call keeps the same list.
  const auto* before = GameEnemyDataManager::Instance()->EnemyRows().data();
  GameEnemyDataManager::Instance()->Init();
  EXPECT_EQ(GameEnemyDataManager::Instance()->EnemyRows().data(), before);
  EXPECT_EQ(GameEnemyDataManager::Instance()->EnemyRows().size(), 4u);
}

}  // namespace
