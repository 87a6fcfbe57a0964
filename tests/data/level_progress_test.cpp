// Level progress: a fresh install, restored and stale saves, chaining through a group and on to
// the next group, "ResetTowerLevel", and the level-of-group lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Events.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/kit/World.h"

namespace {

using Game::Scripts::Game::Manager::GameLevelDataManager;
using Framework::DataConfig::CsvTower;
using Framework::DataConfig::DataManager;

// Chapter 1: group 1 (three levels), group 2 (two levels), a guard line; chapter 2: group 1.
const char* kTowers = R"({"towerList": [
  {"towerId": 0, "towerType": 1, "groupTower": 9, "section": 1},
  {"towerId": 10001, "towerType": 1, "groupTower": 1, "section": 1, "nextTower": 10002},
  {"towerId": 10002, "towerType": 1, "groupTower": 1, "section": 1, "nextTower": 10003},
  {"towerId": 10003, "towerType": 1, "groupTower": 1, "section": 1, "nextTower": 0, "towerLv": 10004},
  {"towerId": 30001, "towerType": 2, "groupTower": 0, "section": 1, "nextTower": 0},
  {"towerId": 10004, "towerType": 1, "groupTower": 2, "section": 1, "nextTower": 10005},
  {"towerId": 10005, "towerType": 1, "groupTower": 2, "section": 1, "nextTower": 0, "towerLv": 20001},
  {"towerId": 20001, "towerType": 1, "groupTower": 1, "section": 2, "nextTower": 0, "towerLv": 30000}
]})";

class LevelProgressTest : public fwtest::WorldTest {
 protected:
  LevelProgressTest() { store = engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences()); }
  void Load(const char* doc = kTowers) { ASSERT_TRUE(DataManager::Instance()->Init(doc)); }
  GameLevelDataManager& Levels() { return *GameLevelDataManager::Instance(); }
  const CsvTower& Row(int id) { return *DataManager::Instance()->GetTowerById(id); }

  engine::PreferenceStore* store = nullptr;
};

TEST_F(LevelProgressTest, FreshInstallStartsAtTheFirstRowAndSavesIt) {
  Load();
  EXPECT_FALSE(store->HasKey("local_save_game_level"));
  Levels().Init();
  EXPECT_TRUE(Levels().IsInitialize());
  EXPECT_EQ(store->GetInt("local_save_game_level", -1), 10001);
  EXPECT_EQ(store->GetInt("local_save_game_level_group", -1), 1);
  ASSERT_NE(Levels().GetCurrentData(), nullptr);
  EXPECT_EQ(Levels().GetCurrentData()->towerId, 10001);
  EXPECT_EQ(Levels().GetUpdateEnterLevelCount(), 0);
  // The guard line keeps its own progress, starting at its first floor.
  EXPECT_EQ(store->GetInt("local_save_game_tower_type_level2", -1), 30001);
  EXPECT_FALSE(store->HasKey("local_save_game_tower_type_level3"));
}

TEST_F(LevelProgressTest, SavedProgressComesBackAndAStaleLevelFallsBackToTheFirst) {
  Load();
  store->SetInt("local_save_game_level", 10005);
  store->SetInt("local_save_game_level_group", 2);
  Levels().Init();
  EXPECT_EQ(Levels().GetCurrentLevelValue(), 10005);
  EXPECT_EQ(Levels().GetCurrentLevelGroupValue(), 2);

  GameLevelDataManager::Reset();
  store->SetInt("local_save_game_level", 77777);  // a level the configuration dropped
  engine::LogCapture log;
  Levels().Init();
  EXPECT_TRUE(log.ContainsError("77777"));
  EXPECT_EQ(Levels().GetCurrentLevelValue(), 10001);
  EXPECT_EQ(Levels().GetCurrentLevelGroupValue(), 1);
  EXPECT_EQ(store->GetInt("local_save_game_level", -1), 10001);
  ASSERT_NE(Levels().GetCurrentData(), nullptr);
}

TEST_F(LevelProgressTest, ClearingChainsThroughTheGroupAndOnToTheNext) {
  Load();
  Levels().Init();
  struct Step {
    int finished, level, group;
  };
  const Step steps[] = {
      {10001, 10002, 1},  // within the group
      {10002, 10003, 1},
      {10003, 10004, 2},  // the group's last level names the next group's first in towerLv
      {10004, 10005, 2},
      {10005, 20001, 1},  // into the next chapter
      {20001, 20001, 1},  // the end of the main line: nothing further
      {30001, 20001, 1},  // a guard floor without a next floor leaves the main line alone
  };
  for (const auto& s : steps) {
    Levels().AdvanceAfterClear(Row(s.finished));
    EXPECT_EQ(Levels().GetCurrentLevelValue(), s.level) << s.finished;
    EXPECT_EQ(Levels().GetCurrentLevelGroupValue(), s.group) << s.finished;
    EXPECT_EQ(store->GetInt("local_save_game_level", -1), s.level);
    EXPECT_EQ(store->GetInt("local_save_game_level_group", -1), s.group);
  }
}

TEST_F(LevelProgressTest, ResetTowerLevelReturnsToTheGroupsFirstMainLineLevel) {
  Load();
  Levels().Init();
  Levels().SetCurrentLevelValue(10005);
  Levels().SetCurrentLevelGroupValue(7);  // the group value is left alone by the reset
  Bus()->DispatchEvent(Framework::Events::ResetTowerLevel);
  Bus()->DrainQueue();
  EXPECT_EQ(Levels().GetCurrentLevelValue(), 10004);
  EXPECT_EQ(Levels().GetCurrentLevelGroupValue(), 7);
  EXPECT_EQ(store->GetInt("local_save_game_level", -1), 10004);
}

TEST_F(LevelProgressTest, PlaceInGroupAndChapterCounts) {
  Load();
  Levels().Init();
  auto node = Levels().GetCurrentGameTower2(&Row(10002));
  EXPECT_EQ(node.CurrentNode, 2);
  EXPECT_EQ(node.AllNodes, 3);
  EXPECT_EQ(node.TowerConfig, &Row(10002));

  CsvTower stranger;  // id 0 is not cached: one past the end
  stranger.groupTower = 1;
  stranger.section = 1;
  stranger.towerType = 1;
  node = Levels().GetCurrentGameTower2(&stranger);
  EXPECT_EQ(node.CurrentNode, 4);
  EXPECT_EQ(node.AllNodes, 3);

  Levels().SetCurrentLevelValue(10001);
  EXPECT_EQ(Levels().GetCurrentGameTower().CurrentNode, 1);
  EXPECT_EQ(Levels().GetSectionCountBySectionId(1), 2);  // groups 1 and 2; group 0 and row 0 ignored
  EXPECT_EQ(Levels().GetSectionCountBySectionId(2), 1);
  EXPECT_EQ(Levels().GetDataListByGroupAndSectionId(1, 1).size(), 3u);
  EXPECT_EQ(Levels().GetDataListByGroupId(1).size(), 4u);
  EXPECT_EQ(Levels().GetDataListByGroupAndSectionId(0, 1, 2).size(), 1u);
  EXPECT_EQ(Levels().GetDataFirstByGroupAndSectionId(1, 2)->towerId, 20001);
  EXPECT_EQ(Levels().GetDataById(0), nullptr);
}

TEST_F(LevelProgressTest, FinishedLevelsAreCounted) {
  Load();
  Levels().Init();
  Levels().UpdateSuccessTotalCount();
  Levels().UpdateSuccessTotalCount();
  EXPECT_EQ(Levels().GetUpdateEnterLevelCount(), 2);
  EXPECT_EQ(store->GetInt("total_enter_level_count", -1), 2);
}

TEST_F(LevelProgressTest, EmptyLevelTableIsLoggedNotFatal) {
  Load(R"({"towerList": []})");
  engine::LogCapture log;
  Levels().Init();
  EXPECT_TRUE(log.ContainsError("no level rows"));
  EXPECT_EQ(Levels().GetCurrentData(), nullptr);
  EXPECT_EQ(Levels().GetCurrentGameTower().TowerConfig, nullptr);
  Bus()->DispatchEvent(Framework::Events::ResetTowerLevel);
  Bus()->DrainQueue();  // nothing to reset, nothing breaks
}

}  // namespace
