// One shipped level of each kind, played in process from start-up through the battle entry with
// the scripted player: the screen it is fought under, how its enemies come, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/Manager/GameSceneEnemyDataManager.h"
#include "app/Launch/AutoPlayer.h"
#include "app/Launch/BattleEntry.h"
#include "app/Launch/Startup.h"
#include "PastTutorial.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/World.h"

namespace {

using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameSceneEnemyDataManager;

struct KindRun {
  const char* name;
  int level;
  const char* screen;                // the battle screen shown
  const char* until;                 // the event that ends the run; null: the run takes `seconds`
  int seconds;                       // the limit
  std::vector<std::string> ordered;  // seen in this order (others may come between)
  std::vector<std::string> absent;   // never seen
  int batches;                       // "OnEnemyBatchUpdate" reports
  int total, fallen;                 // the area's enemies and those counted fallen at the end; -1: not checked
  int progress;                      // the player's current level at the end (a new player's is 10111)
};

std::ostream& operator<<(std::ostream& os, const KindRun& r) { return os << r.name; }

class LevelKindsRun : public fwtest::WorldTest, public ::testing::WithParamInterface<KindRun> {
 protected:
  ~LevelKindsRun() override { player.reset(); }

  void Boot(int level) {
    engine->clock().SetSimulatedLocal("2026-03-02T10:00:00");
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine::InstallAssetStore(*engine, GAME_ASSET_DIR);
    Framework::InstallGame(*engine);
    apptest::PastTutorial(*engine);
    Framework::InstallBattleEntry(*engine, level, false);
    player = std::make_unique<Framework::AutoPlayer>(*engine, false);
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      std::string name(e.EventName());
      if (const auto* show = e.EventData.As<Framework::Manager::ShowViewEventArgs>()) name += " " + show->UIName;
      events.push_back(name);
    });
    ASSERT_TRUE(Framework::LoadStartScene());
  }
  bool Seen(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }

  std::unique_ptr<Framework::AutoPlayer> player;
  std::vector<std::string> events;
};

TEST_P(LevelKindsRun, StartsAndEndsAsItsKindDoes) {
  const KindRun& c = GetParam();
  Boot(c.level);
  for (int frame = 0; frame < c.seconds * 60 && !(c.until && Seen(c.until)); ++frame) {
    player->Frame();
    engine->Frame();
  }
  if (c.until) {
    ASSERT_TRUE(Seen(c.until)) << "within " << c.seconds << " s";
  }
  EXPECT_EQ(Count(std::string("Lobby_ShowGo ") + c.screen), Count("OnStartGame"));
  auto at = events.begin();
  for (const std::string& e : c.ordered) {
    at = std::find(at, events.end(), e);
    ASSERT_NE(at, events.end()) << e << " missing or out of order";
    ++at;
  }
  for (const std::string& e : c.absent) EXPECT_FALSE(Seen(e)) << e;
  EXPECT_EQ(Count("OnEnemyBatchUpdate"), c.batches);
  auto* enemies = GameSceneEnemyDataManager::Instance();
  if (c.total >= 0) {
    EXPECT_EQ(enemies->GetTotalCount(), c.total);
  }
  if (c.fallen >= 0) {
    EXPECT_EQ(enemies->DeadedCount(), c.fallen);
  }
  EXPECT_EQ(GameLevelDataManager::Instance()->GetCurrentLevelValue(), c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, LevelKindsRun,
    ::testing::Values(
        // Two levels through the portal; the group's end moves the progress to the next group and
        // the claim leaves the battle.
        KindRun{"MainLine", 10111, "MainGameView", "OnExitGame", 150,
                {"OnGameStart", "OnEnemyBatchUpdate", "OnPickupJackRewardComplete", "OnChangedGameLevelValue",
                 "OnStartGame", "OnBossGenerator", "Lobby_ShowGo BossPlayEffect", "OnEnemyDeadComplete",
                 "OnPickupJackRewardComplete", "OnLeadSection", "Lobby_ShowGo GameOverView", "OnExitGame"},
                {"OnGuardSuccess", "Lobby_ShowGo EctypeGameView"}, 4, -1, -1, 10121},
        // Five waves; its own clear opens the victory screen, the launcher sends no section.
        KindRun{"Guard", 30051, "EctypeGameView", "Lobby_ShowGo GameOverView", 90,
                {"OnGameStart", "OnEnemyBatchUpdate", "OnEnemyDeadComplete", "OnGuardSuccess",
                 "Lobby_ShowGo GameOverView"},
                {"OnPickupJackRewardComplete", "OnLeadSection"}, 5, 19, 19, 10111},
        // Everything at once and every kill comes again: nothing is counted, nothing clears.
        KindRun{"Trial", 30001, "EctypeGameView", nullptr, 25, {"OnGameStart", "OnEnemyDead", "OnEnemyDead"},
                {"OnEnemyDeadComplete", "OnLeadSection", "Lobby_ShowGo GameOverView"}, 0, 8, 0, 10111},
        // Two batches; the boss comes without its banner; the clear ends it with the victory screen.
        KindRun{"Tower", 40001, "EctypeGameView", "OnExitGame", 60,
                {"OnGameStart", "OnEnemyBatchUpdate", "OnBossGenerator", "OnEnemyDeadComplete",
                 "OnPickupJackRewardComplete", "OnLeadSection", "Lobby_ShowGo GameOverView", "OnExitGame"},
                {"Lobby_ShowGo BossPlayEffect", "OnGuardSuccess"}, 2, -1, -1, 10111},
        // Its areas release their enemies when the lead drops into them: the lead is born on the
        // first room's landing, which waits for the fight to start.
        KindRun{"Tomb", 30101, "EctypeGameView", "OnEnemyBatchUpdate", 10, {"OnGameStart", "OnEnemyBatchUpdate"},
                {"OnEnemyDeadComplete", "OnLeadSection"}, 1, 5, 0, 10111}),
    [](const ::testing::TestParamInfo<KindRun>& info) { return std::string(info.param.name); });

}  // namespace
