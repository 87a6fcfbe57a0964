// A tomb run played in process from start-up by the scripted player, up to the floor chosen for
// it: rooms 30101 to 30103 in order, each with its two batches of its own kinds, the lead walking
// and jumping on from each cleared room but the last, one end with the chosen floor's row, and the
// victory screen's claim paying that row once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PastTutorial.h"
#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "battle/Manager/GameModule.h"
#include "battle/Manager/GameResourceStatisticsManager.h"
#include "battle/Manager/TombRun.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/Manager/ItemManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/World.h"
// After the battle's headers: the enemies' namespace would hide the entities' from them.
#include "actors/Enemy/EnemyBaseController.h"
#include "actors/Manager/GameSceneEnemyDataManager.h"

namespace {

using Game::Scripts::Game::Manager::ItemManager;
using Game::Scripts::Game::Manager::TombRun;

struct Delivered {
  std::string name;
  nlohmann::json payload;
};

class TombRunTest : public fwtest::WorldTest {
 protected:
  ~TombRunTest() override { player.reset(); }

  void Boot(int floor) {
    engine->clock().SetSimulatedLocal("2026-03-02T10:00:00");
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallGame(*engine);
    apptest::PastTutorial(*engine);
    TombRun::Of(*engine).SelectFloor(floor);
    Framework::InstallBattleEntry(*engine, 30101, false);
    player = std::make_unique<Framework::AutoPlayer>(*engine, false);
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      std::string name(e.EventName());
      if (const auto* show = e.EventData.As<Framework::Manager::ShowViewEventArgs>()) name += " " + show->UIName;
      events.push_back({name, nlohmann::json::parse(e.PayloadJson(), nullptr, false)});
    });
    ASSERT_TRUE(Framework::LoadStartScene());
  }
  void RunUntil(const std::string& name, int seconds) {
    for (int frame = 0; frame < seconds * 60 && !Seen(name); ++frame) {
      player->Frame();
      engine->Frame();
    }
  }
  bool Seen(const std::string& name) const { return Index(name) < events.size(); }
  size_t Index(const std::string& name) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].name == name) return i;
    return events.size();
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Delivered& d) { return d.name == name; }));
  }
  static std::set<int> KindsOf(int towerId) {
    const auto* row = Framework::DataConfig::DataManager::Instance()->GetTowerById(towerId);
    std::set<int> kinds;
    if (!row) return kinds;
    for (size_t i = 0; i + 1 < row->mosterList.size(); i += 2) kinds.insert(row->mosterList[i]);
    for (size_t i = 0; i + 1 < row->bossList.size(); i += 2) kinds.insert(row->bossList[i]);
    return kinds;
  }

  std::unique_ptr<Framework::AutoPlayer> player;
  std::vector<Delivered> events;
};

TEST_F(TombRunTest, RoomsUpToTheChosenFloorAreFoughtInOrderAndTheRunEndsOnceWithThatFloor) {
  engine::LogCapture logs;
  Boot(30103);
  RunUntil("OnGameStart", 30);
  const int jadeBefore = ItemManager::Instance()->GetPlayerCoinByItemId(1001);
  const int cultivationBefore = ItemManager::Instance()->GetPlayerCoinByItemId(1003);
  RunUntil("OnExitGame", 400);
  ASSERT_TRUE(Seen("OnExitGame")) << "the run ended and its claim left the battle within 400 s";

  // The first room waits for the fight to start.
  ASSERT_LT(Index("OnGameStart"), Index("OnEnemyBatchUpdate"));
  // Per room its two batches, and the kills of that room's kinds only.
  std::vector<std::pair<int, int>> batches;
  std::map<int, std::set<int>> killedKinds;  // room (1-based) -> kinds killed
  int room = 0;
  for (const Delivered& d : events) {
    if (d.name == "OnEnemyBatchUpdate") {
      batches.push_back({d.payload.value("CurrentBatchValue", 0), d.payload.value("TotalBatchCount", 0)});
      if (batches.back().first == 1) ++room;
    }
    if (d.name == "OnEnemyDead") killedKinds[room].insert(d.payload.value("Id", 0));
  }
  EXPECT_EQ(batches, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 2}, {2, 2}, {1, 2}, {2, 2}}));
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE("room " + std::to_string(r));
    EXPECT_EQ(killedKinds[r], KindsOf(30100 + r));
  }
  EXPECT_NE(KindsOf(30103), KindsOf(30101)) << "the third room's kinds are its own";
  // Rooms 30101 to 30103 in order, each entered once, and none beyond the chosen floor.
  std::vector<std::string> entered;
  for (const auto& line : logs.lines())
    if (line.text.rfind("进入第", 0) == 0) entered.push_back(line.text);
  EXPECT_EQ(entered, (std::vector<std::string>{"进入第30101关", "进入第30102关", "进入第30103关"}));
  EXPECT_EQ(std::count_if(logs.lines().begin(), logs.lines().end(),
                          [](const auto& l) { return l.text == "切换关卡"; }),
            2)
      << "the lead jumps on from the first two rooms, never from the last";

  // One end, with the chosen floor's row, and its result.
  ASSERT_EQ(Count("OnLeadSection"), 1);
  EXPECT_EQ(events[Index("OnLeadSection")].payload.value("towerId", 0), 30103);
  EXPECT_EQ(Count("Lobby_ShowGo GameOverView"), 1);
  EXPECT_LT(Index("OnLeadSection"), Index("Lobby_ShowGo GameOverView"));
  EXPECT_FALSE(TombRun::Of(*engine).Running()) << "leaving the battle ends the run";

  // The claim paid the chosen floor's rewards (240 jade, 3000 cultivation, with the goods picked
  // up), once: later frames credit nothing more.
  const int jade = ItemManager::Instance()->GetPlayerCoinByItemId(1001);
  const int cultivation = ItemManager::Instance()->GetPlayerCoinByItemId(1003);
  EXPECT_GE(jade - jadeBefore, 240);
  EXPECT_GE(cultivation - cultivationBefore, 3000);
  for (int frame = 0; frame < 120; ++frame) {
    player->Frame();
    engine->Frame();
  }
  EXPECT_EQ(ItemManager::Instance()->GetPlayerCoinByItemId(1001), jade);
  EXPECT_EQ(ItemManager::Instance()->GetPlayerCoinByItemId(1003), cultivation);
}

}  // namespace

namespace {

// The tomb's rooms are a group of their own: its census loads map 203 and the rooms' enemies,
// never the other dungeons' maps and enemies.
TEST_F(TombRunTest, TheCensusOfATombRunListsItsOwnMapAndRoomsAlone) {
  Boot(30103);
  RunUntil("OnGameStart", 30);
  const auto paths = Game::Scripts::Game::Manager::GameResourceStatisticsManager::Instance()->Analysis(30101);
  std::vector<std::string> maps;
  for (const std::string& p : paths)
    if (p.find("maps/") != std::string::npos) maps.push_back(p);
  EXPECT_EQ(maps, std::vector<std::string>{"assets/maps/203/203"});
  // Every fighter model it loads is the lead's or one of the rooms' kinds'.
  std::set<std::string> models;
  for (int id = 30101; id <= 30110; ++id)
    for (int k : KindsOf(id))
      if (const auto* unit = Framework::DataConfig::DataManager::Instance()->GetWizardById(k)) models.insert(unit->resName);
  const std::string prefix = "assets/game/prefab/";
  for (const std::string& p : paths) {
    if (p.rfind(prefix, 0) != 0 || p.find('/', prefix.size()) == std::string::npos) continue;
    const std::string res = p.substr(prefix.size(), p.find('/', prefix.size()) - prefix.size());
    if (res.rfind("lead_", 0) == 0) continue;
    EXPECT_TRUE(models.count(res)) << p;
  }
}

}  // namespace

namespace {

// From the lead's leaving a room's landing until the entrance door shuts behind it, the room's
// enemies stand: the landing keeps its trigger to see the lead leave.
TEST_F(TombRunTest, EnemiesStandFromTheLandingToTheDoor) {
  Boot(30102);
  auto& routes = engine->GetOrAdd<Game::Scripts::Game::Tags::AreaRoutes>();
  bool held = false;
  int stops = 0, resumes = 0;
  auto stop = routes.stopEnemies, resume = routes.resumeEnemies;
  routes.stopEnemies = [&, stop] {
    held = true;
    ++stops;
    stop();
  };
  routes.resumeEnemies = [&, resume] {
    held = false;
    ++resumes;
    resume();
  };
  auto* enemies = Game::Scripts::Game::Manager::GameSceneEnemyDataManager::Instance();
  ASSERT_NE(enemies, nullptr);
  size_t mostHeld = 0;
  std::vector<std::string> running;
  for (int frame = 0; frame < 400 * 60 && !Seen("OnLeadSection"); ++frame) {
    player->Frame();
    engine->Frame();
    if (!held) continue;
    size_t live = 0;
    for (auto* enemy : enemies->GetEnemyList()) {
      if (!enemy->WizardStateEntity || !enemy->WizardStateEntity->IsLive) continue;
      ++live;
      if (enemy->IsRun()) running.push_back("frame " + std::to_string(frame) + ": enemy " + std::to_string(enemy->Id));
    }
    mostHeld = std::max(mostHeld, live);
  }
  ASSERT_TRUE(Seen("OnLeadSection"));
  EXPECT_EQ(stops, 2) << "the lead leaves each room's landing once";
  EXPECT_EQ(resumes, 2) << "and each room's door shuts behind it once";
  EXPECT_GT(mostHeld, 0u) << "the first batch was out during the walk";
  EXPECT_TRUE(running.empty()) << running.front();
}

}  // namespace
