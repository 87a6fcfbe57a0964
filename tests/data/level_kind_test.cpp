// Level kinds: what each tower type answers (batches, census, progress, clear signal, screens,
// markers), the default for a type the table does not know, and the kind of the level being
// played, looked up with its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataConfig/CsvRows.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Define/LevelKind.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/kit/World.h"

namespace {

using Framework::DataConfig::CsvTower;
using Game::Scripts::Define::BatchPolicy;
using Game::Scripts::Define::CensusScope;
using Game::Scripts::Define::ClearSignal;
using Game::Scripts::Define::LevelKind;
using Game::Scripts::Define::ProgressMove;
using Game::Scripts::Define::TowerType;
using Game::Scripts::Game::Manager::GameLevelDataManager;

// Looks up a kind by the row's type number and compares its answers one by one. The numbers
// outside 1 to 5 tried here, 0, 6 and -1, get a fallback that reports itself as not known yet
// still answers every question, so a caller has usable values instead of a missing kind.
TEST(LevelKind, EachTowerTypeAnswersForItsLevels) {
  struct Case {
    int towerType;
    TowerType type;
    BatchPolicy batches;
    CensusScope census;
    ProgressMove progress;
    ClearSignal clear;
    const char* battleScreen;
    const char* resultScreen;  // null: the dungeon screen decides
    bool doubleClaim, defeatAtOnce, bossBanner;
  };
  const auto B = BatchPolicy::ByLiveCount, G = BatchPolicy::GuardWaves, E = BatchPolicy::Endless;
  const auto L = CensusScope::Level;
  const auto Along = ProgressMove::AlongGroup, Stay = ProgressMove::None;
  const auto Goods = ClearSignal::GoodsCollected, Guard = ClearSignal::GuardSuccess;
  const char* main = "MainGameView";
  const char* dungeon = "EctypeGameView";
  const char* victory = "GameOverView";
  const Case cases[] = {
      {1, TowerType::MainLine, B, L, Along, Goods, main, victory, false, true, true},
      {2, TowerType::LineShouWei, G, L, Stay, Guard, dungeon, victory, true, false, true},
      {3, TowerType::LineShiLian, E, L, Stay, Goods, dungeon, victory, true, false, true},
      {4, TowerType::LineZhenMoTa, B, L, Stay, Goods, dungeon, victory, true, false, false},
      {5, TowerType::LineGuMu, B, CensusScope::Group, Stay, Goods, dungeon, victory, true, false, true},
      // Types a broken configuration may hold: one safe kind for all of them.
      {0, TowerType::None, B, L, Stay, Goods, dungeon, victory, true, false, true},
      {6, TowerType::None, B, L, Stay, Goods, dungeon, victory, true, false, true},
      {-1, TowerType::None, B, L, Stay, Goods, dungeon, victory, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("towerType " + std::to_string(c.towerType));
    const LevelKind& k = LevelKind::Of(c.towerType);
    EXPECT_EQ(k.Type(), c.type);
    EXPECT_EQ(k.IsKnown(), c.type != TowerType::None);
    EXPECT_EQ(k.Batches(), c.batches);
    EXPECT_EQ(k.Census(), c.census);
    EXPECT_EQ(k.Progress(), c.progress);
    EXPECT_EQ(k.Clear(), c.clear);
    EXPECT_EQ(k.BattleScreen().name, c.battleScreen);
    if (c.resultScreen) {
      // A null screen ends the whole test here, remaining cases included, because the next check
      // dereferences it.
      ASSERT_NE(k.ResultScreen(), nullptr);
      EXPECT_EQ(k.ResultScreen()->name, c.resultScreen);
    } else {
      EXPECT_EQ(k.ResultScreen(), nullptr);
    }
    EXPECT_EQ(k.DoubleClaim(), c.doubleClaim);
    EXPECT_EQ(k.DefeatAtOnce(), c.defeatAtOnce);
    EXPECT_EQ(k.BossBanner(), c.bossBanner);
    // The markers a map of the kind needs follow from the same answers.
    EXPECT_EQ(k.HasPortal(), c.progress == ProgressMove::AlongGroup);
    EXPECT_EQ(k.HasGuardPoint(), c.clear == ClearSignal::GuardSuccess);
    EXPECT_EQ(k.MultiArea(), c.census == CensusScope::Group);
    EXPECT_NE(std::string(k.Name()), "");
  }
}

// The second value of birthType is the interval in milliseconds, so 800 becomes 0.8 seconds for
// type 1. With that value absent the interval is 0.5, and the other types stay at 0.5 whatever the
// row holds: the 30000 of type 2 must not turn into 30 seconds.
TEST(LevelKind, OnlyTheMainLineTakesItsSpawnIntervalFromTheRow) {
  struct Case {
    int towerType;
    std::vector<int> birthType;
    float seconds;
  };
  const Case cases[] = {
      {1, {1, 800}, 0.8f},
      {1, {1, 1500}, 1.5f},
      {1, {1}, 0.5f},  // no interval in the row
      {1, {}, 0.5f},
      {2, {30000, 30000}, 0.5f},
      {3, {1, 800}, 0.5f},
      {4, {1, 800}, 0.5f},
      {5, {1, 800}, 0.5f},
      {9, {1, 800}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("towerType " + std::to_string(c.towerType) + ", " + std::to_string(c.birthType.size()) + " values");
    CsvTower row;
    row.towerType = c.towerType;
    row.birthType = c.birthType;
    EXPECT_FLOAT_EQ(LevelKind::Of(row).SpawnInterval(row), c.seconds);
  }
}

class CurrentLevelKindTest : public fwtest::WorldTest {
 protected:
  // Runs before SetUp, so a preference store, held in memory for this test, is in place by the
  // time the level manager is initialised.
  CurrentLevelKindTest() { engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences()); }
  void SetUp() override {
    // Two rows of known types and two whose types, 7 and 0, are not. Loading has to accept all
    // four, as the test expects the complaint later, when a level is chosen. A failed load ends
    // SetUp, and GoogleTest then skips the test body.
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(R"({"towerList": [
      {"towerId": 10001, "towerType": 1, "groupTower": 1, "section": 1},
      {"towerId": 30051, "towerType": 2},
      {"towerId": 30900, "towerType": 7},
      {"towerId": 30901, "towerType": 0}
    ]})"));
    // Comes after the tables are loaded, since the test fetches its rows from this manager by id.
    Levels().Init();
  }
  static GameLevelDataManager& Levels() { return *GameLevelDataManager::Instance(); }
};

TEST_F(CurrentLevelKindTest, ThePlayedRowsKindIsLookedUpWithItAndAnUnknownTypeIsLogged) {
  EXPECT_EQ(Levels().CurrentKind(), nullptr);  // outside a battle
  struct Case {
    int towerId;
    TowerType type;
    bool logged;
  };
  const Case cases[] = {
      {10001, TowerType::MainLine, false},
      {30051, TowerType::LineShouWei, false},
      {30900, TowerType::None, true},
      {30901, TowerType::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.towerId);
    // Opened before the row is fetched and set, so a message from either call counts. Being new
    // for each case, it also shows that the known types do not log this error.
    engine::LogCapture logs;
    Levels().SetCurrentUseData(Levels().GetDataById(c.towerId));
    // An unknown type must still give a kind; null is kept for having no level in play.
    ASSERT_NE(Levels().CurrentKind(), nullptr);
    EXPECT_EQ(Levels().CurrentKind()->Type(), c.type);
    EXPECT_EQ(logs.ContainsError("关卡类型未知=>"), c.logged);
  }
  // Clearing the row must clear the kind with it, or the last level's answers would outlive its
  // battle.
  Levels().SetCurrentUseData(nullptr);
  EXPECT_EQ(Levels().CurrentKind(), nullptr);
}

}  // namespace
