// What a battle knows of its scene: the asset census and its loader, the scene state (goods
// ledger, combos in real time, the clear test, guard mode), the map and its markers, and the
// coordinator's level listeners (story, boss banner, low-life warning, last-kill slow motion,
// the record of goods picked up).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameModule.h"
#include "battle/Manager/GameResourceManager.h"
#include "battle/Manager/GameResourceStatisticsManager.h"
#include "battle/Manager/GameSceneManager.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameEnemyDataManager.h"
#include "data/DataSource/GameItemDataManager.h"
#include "data/DataSource/GameLeadDataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Install.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/AssetWorld.h"

namespace {

namespace Events = Framework::Events;
namespace Args = Game::Scripts::Game::EventArgs;
using Framework::Manager::EventBase;
using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameModule;
using Game::Scripts::Game::Manager::GameResourceManager;
using Game::Scripts::Game::Manager::GameResourceStatisticsManager;
using Game::Scripts::Game::Manager::GameSceneManager;
using Game::Scripts::Game::Manager::GameSceneTerrainDataManager;

// The ids are picked for the cases below. Enemy 7999 has no row, and items 4444 and 5555, used by
// the tests, have none either. Skills 21 and 22 both name fx_shared, so the asset list has a
// duplicate to drop. Levels 850 and 851 share group 85 and map 12, which makes them two areas of
// one level. Item 3002 is a buff good and 3003 is of type 0, which stays out of the bag.
const char* kConfig = R"({
  "storyList":[],"levelList":[],"coefList":[],"questList":[],"equipupList":[],"tiaoxiList":[],
  "itemList": [
    {"itemId": 3001, "itemType": 5, "itemName": "pill", "modelName": "drop_pill"},
    {"itemId": 3002, "itemType": 9, "itemName": "rage"},
    {"itemId": 3003, "itemType": 0, "itemName": "dust", "modelName": "drop_dust"}
  ],
  "dropList": [{"dropId": 5, "dropNum": 1, "probArgs": [0, 3001, 50, 3003, 50], "count": 1}],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "resName": "lead_1", "skillList": [11]},
    {"wizardId": 7001, "type": 7, "lv": 1, "resName": "wolf", "skillList": [21, 22], "dorpId": [5]},
    {"wizardId": 7002, "type": 5, "lv": 1, "resName": "bear", "skillList": [22]}
  ],
  "skillList": [
    {"skillId": 11, "effectSkillName": "fx_lead", "effectHit": "fx_lead_hit"},
    {"skillId": 21, "effectSkillName": "fx_slash", "effectHit": "fx_shared", "buffId": 1},
    {"skillId": 22, "effectFly": "fx_shared", "effectMyself": " "}
  ],
  "buffList": [{"buffId": 1, "typeBuff": 3, "cdBuff": 1000, "jumpTime": 500, "effectMyself": "fx_burn"}],
  "towerList": [
    {"towerId": 801, "towerName": 11, "towerType": 1, "groupTower": 80, "section": 1,
     "mosterList": [7001, 2, 7999, 1, 7002, 1], "bossList": [7002, 1]},
    {"towerId": 802, "towerName": 11, "towerType": 2, "groupTower": 81, "section": 1},
    {"towerId": 803, "towerName": 11, "towerType": 4, "groupTower": 82, "section": 1},
    {"towerId": 850, "towerName": 12, "towerType": 5, "groupTower": 85, "section": 1, "mosterList": [7001, 1]},
    {"towerId": 851, "towerName": 12, "towerType": 5, "groupTower": 85, "section": 1, "mosterList": [7002, 1]}
  ]
})";

// Every delivered event, by name.
class SceneFlowTest : public fwtest::AssetWorldTest {
 protected:
  SceneFlowTest() : AssetWorldTest(&InstallAll) {}
  static void InstallAll(engine::Engine& e) {
    // Preferences live in memory and are set before the installers run, so a test neither reads
    // nor leaves settings on disk. The framework goes in first, then the data, then the battle
    // that builds on both.
    e.Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    Framework::InstallFramework(e);
    Framework::DataSource::InstallData(e);
    Game::Scripts::Game::Manager::InstallBattle(e);
  }
  void SetUp() override {
    // The tables are loaded before the managers that serve them are initialised. A failed
    // assertion here is fatal, so the test body does not run on missing tables.
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    Game::Scripts::Game::Manager::GameLeadDataManager::Instance()->Init();
    Game::Scripts::Game::Manager::GameEnemyDataManager::Instance()->Init();
    Game::Scripts::Game::Manager::GameItemDataManager::Instance()->Init();
    // Delivered events are logged by name, and requests to show or close a view also get the
    // view's name after a space. Count compares the whole text, so such a request has to be looked
    // up as "Lobby_ShowGo HealthWarning", not by the event name alone.
    Bus()->SetDeliveryObserver([this](const EventBase& e) {
      std::string name(e.EventName());
      if (const auto* show = e.EventData.As<Framework::Manager::ShowViewEventArgs>()) name += " " + show->UIName;
      if (const auto* close = e.EventData.As<Framework::Manager::CloseViewEventArgs>()) name += " " + close->UIName;
      log.push_back(name);
    });
  }
  void Drain() { Bus()->DrainQueue(); }
  size_t Count(const std::string& e) const { return static_cast<size_t>(std::count(log.begin(), log.end(), e)); }
  static const Framework::DataConfig::CsvTower* Row(int id) { return GameLevelDataManager::Instance()->GetDataById(id); }
  static GameSceneManager* Scene() { return GameSceneManager::Instance(); }

  std::vector<std::string> log;
};

// ---- the scene state ----

TEST_F(SceneFlowTest, TheLevelClearsOnceTheLastEnemyIsDeadAndTheGoodsAreUp) {
  using Step = std::function<void(Framework::Manager::EventManager*)>;
  // Steps only queue an event; the loop below drains after each one. Order inside a case therefore
  // matters: a pickup is handled completely before the next step is sent.
  auto drop = [](int item) { return Step([item](auto* b) { b->DispatchEvent(Events::OnGameItemDrop, Args::GameItemGoodsDropEventArgs(item, 1)); }); };
  auto pick = [](int item) { return Step([item](auto* b) { b->DispatchEvent(Events::OnPickupEnemyJackReward, Args::PickupJackRewardEventArgs(item)); }); };
  Step lastKill = [](auto* b) { b->DispatchEvent(Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs({})); };
  Step faded = [](auto* b) {
    b->DispatchEvent(Events::OnEnemyDeadDisappearComplete, Args::EnemyDeadDisappearCompleteEventArgs(1, 2, 7001, {}));
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    size_t clears;
  };
  // The clear test runs on a pickup and when a body has faded, not on the kill itself. It needs
  // the last enemy dead and no counted goods left. With two of 3001 dropped, the first pickup
  // leaves one on the ground and sends nothing; the second brings it to zero and clears.
  const Case cases[] = {
      {"the kill alone does not test", {lastKill}, 0},
      {"no goods: the next faded body clears", {lastKill, faded}, 1},
      {"two of one item, one picked", {drop(3001), drop(3001), lastKill, pick(3001)}, 0},
      {"two of one item, both picked", {drop(3001), drop(3001), lastKill, pick(3001), pick(3001)}, 1},
      {"buff goods never hold it back", {drop(3002), lastKill, faded}, 1},
      {"goods without a row are not counted", {drop(4444), lastKill, faded}, 1},
      {"goods up before the last kill", {drop(3001), pick(3001), lastKill, faded}, 1},
      {"a second test after the signal sends nothing", {lastKill, faded, faded, pick(3001)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene manager is shared by the cases, so DeInit drops the goods, flags and listeners of
    // the previous one. The level is chosen before Init starts the next round.
    Scene()->DeInit();
    GameLevelDataManager::Instance()->SetCurrentUseData(Row(801));
    Scene()->Init();
    log.clear();
    for (const Step& s : c.steps) {
      s(Bus());
      Drain();
    }
    EXPECT_EQ(Count("OnPickupJackRewardComplete"), c.clears);
    EXPECT_EQ(Count("OnGuardSuccess"), 0u);
  }
  // Each area of a multi-area map is cleared on its own: the next area's clear goes once more,
  // and only once its own last enemy is dead.
  Scene()->EnterArea(851);
  // The new area has no dead last enemy yet, so this call sends nothing. The 1 expected below is
  // still the signal from the final case of the loop, as the log has not been cleared since.
  Scene()->DispatchPickupJackRewardComplete();
  Drain();
  EXPECT_EQ(Count("OnPickupJackRewardComplete"), 1u);
  Bus()->DispatchEvent(Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs({}));
  Drain();
  Scene()->DispatchPickupJackRewardComplete();
  // The second call in a row must stay silent: the signal goes out once per area, so the count
  // rises from 1 to 2 and not to 3.
  Scene()->DispatchPickupJackRewardComplete();
  Drain();
  EXPECT_EQ(Count("OnPickupJackRewardComplete"), 2u);
}

TEST_F(SceneFlowTest, AGuardLevelClearsWithItsOwnSignalAndKillsAreCounted) {
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(802));
  Scene()->Init();
  for (int i = 0; i < 2; ++i)
    Bus()->DispatchEvent(Events::OnEnemyDead, Args::EnemyDeadEventArgs(i, i, 7001, {}, {}, {}));
  // A death reported twice is one kill: the enemy manager ignores the second report too.
  Bus()->DispatchEvent(Events::OnEnemyDead, Args::EnemyDeadEventArgs(1, 1, 7001, {}, {}, {}));
  Bus()->DispatchEvent(Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs({}));
  Bus()->DispatchEvent(Events::OnEnemyDeadDisappearComplete, Args::EnemyDeadDisappearCompleteEventArgs(1, 1, 7001, {}));
  const Framework::DataConfig::CsvTower* reported = nullptr;
  // Added after the events above were dispatched, which works because nothing is delivered before
  // Drain.
  Bus()->AddListener(Events::OnGuardSuccess, Scene(), "probe",
                     [&](const Args::GuardSuccessEventArgs& e) { reported = e.CsvTower; });
  Drain();
  // Enemies 0 and 1 die and 1 is reported again. The repeat is recognised by its number, so there
  // are two kills and two change events.
  EXPECT_EQ(Scene()->Area().ReportedKills(), 2);
  EXPECT_EQ(Count("OnCurrentEnemyDeadCountChanged"), 2u);
  EXPECT_EQ(Count("OnGuardSuccess"), 1u);
  EXPECT_EQ(Count("OnPickupJackRewardComplete"), 0u);
  EXPECT_EQ(reported, Row(802));
  // DeInit removes the listeners: a later kill counts nothing.
  Scene()->DeInit();
  Bus()->DispatchEvent(Events::OnEnemyDead, Args::EnemyDeadEventArgs(9, 9, 7001, {}, {}, {}));
  Drain();
  EXPECT_EQ(Scene()->Area().ReportedKills(), 0);
}

// The next area of a map starts its kills, its combo and its tally afresh; the level's goods on
// the ground stay with the level, and only the level's end clears them.
TEST_F(SceneFlowTest, AnAreaStartsItsCountsAfreshWhileTheLevelKeepsItsGoods) {
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(850));
  // The total is set to 1 here so that the 0 expected after entering area 851 shows it was really
  // cleared.
  Scene()->EnterArea(850).SetTotal(1);
  Scene()->Init();
  Bus()->DispatchEvent(Events::OnGameItemDrop, Args::GameItemGoodsDropEventArgs(3001, 1));
  Bus()->DispatchEvent(Events::OnEnemyDead, Args::EnemyDeadEventArgs(1, 1, 7001, {}, {}, {}));
  Bus()->DispatchEvent(Events::OnWizardHurt, Args::WizardHurtEventArgs({}, false, nullptr, false));
  Bus()->DispatchEvent(Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs({}));
  Drain();
  ASSERT_EQ(Scene()->Area().ReportedKills(), 1);
  ASSERT_TRUE(Scene()->Area().LastEnemyDead());
  ASSERT_EQ(Scene()->CurrentContinuousHurt(), 1);

  // Entering an area resets the kills, the last-enemy flag, the total and both combo counters.
  // Goods are left out of that reset: the 3001 dropped in area 850 can still be picked up in 851.
  const auto& next = Scene()->EnterArea(851);
  EXPECT_EQ(next.Id(), 851);
  EXPECT_EQ(next.ReportedKills(), 0);
  EXPECT_FALSE(next.LastEnemyDead());
  EXPECT_EQ(next.Total(), 0);
  EXPECT_EQ(Scene()->CurrentContinuousHurt(), 0);
  EXPECT_EQ(Scene()->MaxContinuousHurt(), 0);
  EXPECT_EQ(Scene()->GoodsOnGround(), (std::map<int, int>{{3001, 1}}));
  log.clear();
  Bus()->DispatchEvent(Events::OnEnemyDead, Args::EnemyDeadEventArgs(2, 2, 7002, {}, {}, {}));
  Drain();
  EXPECT_EQ(Scene()->Area().ReportedKills(), 1);  // counted from 0 again

  // Ending the level clears what the area change kept. The area goes back to id 0, the goods are
  // dropped and the clear signal is ready to be sent again.
  Scene()->DeInit();
  EXPECT_EQ(Scene()->Area().Id(), 0);
  EXPECT_EQ(Scene()->Area().ReportedKills(), 0);
  EXPECT_TRUE(Scene()->GoodsOnGround().empty());
  EXPECT_FALSE(Scene()->ClearSignalled());
}

TEST_F(SceneFlowTest, CombosCountHitsOnEnemiesWithinThreeSecondsOfRealTime) {
  Scene()->Init();
  // Draining inside the helper makes the hit count at the current frame's time. If it stayed
  // queued, the next Frame would move the clock before the combo was measured.
  auto hit = [&](bool lead) {
    Bus()->DispatchEvent(Events::OnWizardHurt, Args::WizardHurtEventArgs({}, lead, nullptr, false));
    Drain();
  };
  // Slow motion: scaled time crawls, the combo window still runs on real time.
  engine->Frame(10.0);
  hit(false);
  EXPECT_EQ(Scene()->CurrentContinuousHurt(), 1);
  struct Gap {
    double realSeconds;
    int combo;
  };
  // The combo stands at 1 before the loop. Gaps of 1.0 and 2.9 seconds raise it to 2 and 3, 3.2 is
  // past the window and starts again at 1, and 0.5 makes it 2. At a time scale of 0.1 those 3.2
  // seconds are only 0.32 scaled seconds, so a window on scaled time would not have closed.
  const Gap gaps[] = {{1.0, 2}, {2.9, 3}, {3.2, 1}, {0.5, 2}};
  engine::Time::SetTimeScale(0.1f);
  for (const Gap& g : gaps) {
    SCOPED_TRACE(g.realSeconds);
    engine->Frame(g.realSeconds);
    hit(false);
    EXPECT_EQ(Scene()->CurrentContinuousHurt(), g.combo);
  }
  EXPECT_EQ(Scene()->MaxContinuousHurt(), 3);
  EXPECT_EQ(Count("OnMaxContinuousHurtChanged"), 3u);  // 1, 2 and 3
  // Hits on the lead change neither counter.
  hit(true);
  // The hit on the lead came right after a hit on an enemy, so it neither adds to the combo nor
  // breaks it. The five change events are the first hit and the four in the loop.
  EXPECT_EQ(Scene()->CurrentContinuousHurt(), 2);
  EXPECT_EQ(Count("OnContinuousHurtChanged"), 5u);
  engine::Time::SetTimeScale(1.0f);
}

// ---- the census and the loader ----

TEST_F(SceneFlowTest, TheCensusListsEachPathOnceWithTheCommonAssets) {
  // Creates the main player, whose wizard id 1001 decides which lead model and effects the list
  // contains.
  Framework::DataSource::LobbyDS::Instance()->InIt();
  ASSERT_EQ(Framework::DataSource::LobbyDS::Instance()->mainPlayer()->wizardEntity.wizardId, 1001);
  engine::LogCapture logs;
  const auto list = GameResourceStatisticsManager::Instance()->Analysis(801);
  const auto common = GameResourceStatisticsManager::GetCommonList();
  ASSERT_EQ(common.size(), 29u);
  EXPECT_EQ(common.front(), "assets/game/ui/HurtTextView");
  EXPECT_EQ(common[2], "assets/game/vfx/fx_13_yindaoxian_around");
  EXPECT_EQ(common.back(), "assets/game/vfx/fx_kdk_cc");
  // Equal sizes mean that no path occurs twice, since a set keeps one copy of each.
  EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
  // Map, the common list, then the lead and the enemy kinds in row order with their effects and
  // the goods their deaths can drop.
  std::vector<std::string> expected = {"assets/maps/11/11"};
  expected.insert(expected.end(), common.begin(), common.end());
  // The wolf's skills bring fx_shared first, so the bear, whose only skill names it again, adds
  // just its model. The burn effect comes from the buff of skill 21, and the two goods come from
  // the wolf's drop. The blank effect name of skill 22 gives no path.
  for (const char* p : {"assets/game/prefab/lead_1/lead_1", "assets/game/vfx/fx_lead", "assets/game/vfx/fx_lead_hit",
                        "assets/game/prefab/wolf/wolf", "assets/game/vfx/fx_slash", "assets/game/vfx/fx_shared",
                        "assets/game/vfx/fx_burn", "assets/game/vfx/drop_pill", "assets/game/vfx/drop_dust",
                        "assets/game/prefab/bear/bear"})
    expected.push_back(p);
  EXPECT_EQ(list, expected);
  // An enemy id without a row is logged as an error and skipped; the rest of the list is still
  // built.
  EXPECT_TRUE(logs.ContainsError("怪物ID 找不到=>7999"));
  // A multi-area level takes every area of its group: one map, both kinds, the lead once.
  const auto tomb = GameResourceStatisticsManager::Instance()->Analysis(851);
  // In a multi-area level the common assets come first, while the single-area list above starts
  // with its map. That is why the first 29 entries are compared from the very beginning here.
  EXPECT_EQ(std::vector<std::string>(tomb.begin(), tomb.begin() + 29), common);
  for (const char* p : {"assets/maps/12/12", "assets/game/prefab/wolf/wolf", "assets/game/prefab/bear/bear"})
    EXPECT_EQ(std::count(tomb.begin(), tomb.end(), p), 1) << p;
  EXPECT_EQ(std::count(tomb.begin(), tomb.end(), "assets/game/prefab/lead_1/lead_1"), 1);
}

TEST_F(SceneFlowTest, TheLoaderReportsEveryPathAndCompletesOnceWithMissingAssets) {
  // Only this one of the three requested assets exists, so the load has to finish with two of them
  // missing.
  Write("assets/game/vfx/fx_here.prefab", R"({"name": "fx_here"})");
  struct Progress {
    int loaded, total;
  };
  std::vector<Progress> seen;
  Bus()->AddListener(Events::OnGameLoadingProgress, Scene(), "probe",
                     [&](const Args::GameAssetLoadingProgressEventArgs& e) { seen.push_back({e.LoadedCount, e.TotalCount}); });
  GameResourceManager::Instance()->Load({"assets/game/vfx/fx_here", "assets/game/vfx/fx_gone", "assets/maps/9/9"});
  engine->Step(20);
  // A missing asset moves the progress on just like a loaded one, so the count runs 1, 2, 3 out of
  // 3. If failures were left out, the completion event would never be reached and loading would
  // hang.
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].loaded, i + 1);
    EXPECT_EQ(seen[i].total, 3);
  }
  EXPECT_EQ(Count("OnGameAssetLoadComplete"), 1u);
  EXPECT_NE(Framework::Manager::ResourceRequestManager::Instance()->GetAsset("assets/game/vfx/fx_here"), nullptr);
  // Cached now: a second load calls back at once and still completes, after its progress.
  log.clear();
  GameResourceManager::Instance()->Load({"assets/game/vfx/fx_here"});
  engine->Step(2);
  // The whole log is compared, so it also checks the order and that nothing else was sent.
  // Completion must follow the progress even when the asset comes straight from the cache.
  EXPECT_EQ(log, (std::vector<std::string>{"OnGameLoadingProgress", "OnGameAssetLoadComplete"}));
}

// ---- the map ----

const char* kMap = R"({"name": "map", "children": [
  {"name": "Lead", "position": [1, 0, 2], "components": [{"type": "LeadBirthPointTag"}]},
  {"name": "Guard", "components": [{"type": "GuardPointTag", "HpTop": 5, "Hp": 5}]},
  {"name": "Portal", "components": [{"type": "NextTowerPointTag"}, {"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Points", "children": [
    {"name": "P0", "components": [{"type": "EnemyBirthPointTag"}]},
    {"name": "P1", "components": [{"type": "EnemyBirthPointTag"}]}]},
  {"name": "850", "components": [{"type": "MapInfoTag", "EnemyBirthPoint": "850/Birth"}], "children": [
    {"name": "Birth", "children": [{"name": "A0", "components": [{"type": "EnemyBirthPointTag"}]}]}]},
  {"name": "851", "components": [{"type": "MapInfoTag", "EnemyBirthPoint": "851/Birth"}], "children": [
    {"name": "Birth", "children": [
      {"name": "B0", "components": [{"type": "EnemyBirthPointTag"}]},
      {"name": "B1", "components": [{"type": "EnemyBirthPointTag"}]}]}]}
]})";

TEST_F(SceneFlowTest, TheMapIsBuiltFromTheCacheWithItsMarkers) {
  Write("assets/maps/11/11.prefab", kMap);
  bool loaded = false;
  // The terrain manager builds the map from assets that are already cached, so the prefab is
  // requested and stepped to completion before terrain->Load is called.
  Framework::Manager::ResourceRequestManager::Instance()->LoadAsync(
      "assets/maps/11/11", [&](const std::string&, std::shared_ptr<engine::Asset> a, std::shared_ptr<void>) { loaded = a != nullptr; });
  engine->Step(3);
  ASSERT_TRUE(loaded);
  auto* terrain = GameSceneTerrainDataManager::Instance();
  bool completed = false;
  terrain->Load(801, [&](std::shared_ptr<void>) { completed = true; }, nullptr);
  EXPECT_TRUE(completed);  // before Load returns
  ASSERT_NE(terrain->Terrain(), nullptr);
  ASSERT_NE(terrain->GetLeadBirthPointTag(), nullptr);
  // With no area chosen, the birth points of the whole map are returned: P0 and P1, A0 of area
  // 850, and B0 and B1 of area 851.
  EXPECT_EQ(terrain->GetEnemyBirthPointTags().size(), 5u);
  // The portal opens only once its effect has played; the guarded point starts at 20.
  auto* portal = terrain->GetNextTowerPointTag();
  ASSERT_NE(portal, nullptr);
  EXPECT_FALSE(portal->gameObject()->GetComponent<engine::Collider>()->enabled());
  // The prefab says 5 for both values, but loading replaces them with 20.
  EXPECT_EQ(terrain->GetGuardPointTag()->Hp, 20);
  EXPECT_EQ(terrain->GetGuardPointTag()->HpTop, 20);
  // Areas by the level id of their object's name, each with its own birth points.
  ASSERT_EQ(terrain->Areas().size(), 2u);
  EXPECT_EQ(terrain->Areas()[1].TowerData, Row(851));
  EXPECT_EQ(terrain->GetCurrentLevelJump(851), terrain->Areas()[1].Tag);
  EXPECT_EQ(terrain->GetCurrentLevelJump(999), nullptr);
  // Asking for an area also selects it: the call without an id returned five points before and
  // returns only B0 and B1 from now on. An unknown id gives an empty list and keeps the earlier
  // selection.
  EXPECT_EQ(terrain->GetEnemyBirthPointTags(851).size(), 2u);
  EXPECT_EQ(terrain->GetEnemyBirthPointTags().size(), 2u);
  EXPECT_TRUE(terrain->GetEnemyBirthPointTags(999).empty());
  EXPECT_EQ(terrain->GetEnemyBirthPointTags().size(), 2u);  // left as it was
  terrain->UnLoad();
  EXPECT_EQ(terrain->Terrain(), nullptr);
  EXPECT_EQ(terrain->GetLeadBirthPointTag(), nullptr);
  EXPECT_TRUE(terrain->GetEnemyBirthPointTags().empty());
}

TEST_F(SceneFlowTest, TheGuardedPointFailsOnceAtItsLastLife) {
  Write("assets/maps/11/11.prefab", kMap);
  Framework::Manager::ResourceRequestManager::Instance()->LoadAsync("assets/maps/11/11", nullptr);
  engine->Step(3);
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(802));
  auto* terrain = GameSceneTerrainDataManager::Instance();
  terrain->Load(802, nullptr, nullptr);
  terrain->SetGuardHpValue(3);
  // The value goes 3, 2, 1, 0. The third call reports the failure and pauses the game; the fourth
  // finds it at 0 and does nothing, so there are three updates, one failure and one pause, and the
  // value does not turn negative.
  for (int i = 0; i < 4; ++i) terrain->UpdateValue();
  Drain();
  EXPECT_EQ(Count("OnGuardHpUpdate"), 3u);
  EXPECT_EQ(Count("OnGuardFailure"), 1u);
  EXPECT_EQ(Count("OnPauseGame"), 1u);
  EXPECT_EQ(terrain->GetGuardPointTag()->Hp, 0);
}

// ---- the coordinator ----

class GameModuleTest : public SceneFlowTest {
 protected:
  void SetUp() override {
    // The tables, managers and event log have to be in place before the module is created and
    // activated, so that what it sends is logged.
    SceneFlowTest::SetUp();
    module.Create(nullptr, GameModule::kModuleId);
    module.Activate();
  }
  GameModule module;
};

TEST_F(GameModuleTest, ItOpensTheLevelsViewsByName) {
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(801));
  Bus()->DispatchEvent(Events::OnGameStoryDialogEnter, Args::GameStoryDialogEnterEventArgs(false, 7));
  Bus()->DispatchEvent(Events::OnBossGenerator);
  // 40 of 100 is a warning. Together with the two calls below, which must stay silent, this makes
  // exactly one HealthWarning request. The 0 of 0 case keeps a missing maximum from being taken
  // for low life.
  Bus()->DispatchEvent(Events::OnLeadHpWarning, Args::HpWarningEventArgs(40, 100));
  Bus()->DispatchEvent(Events::OnLeadHpWarning, Args::HpWarningEventArgs(100, 100));  // full life: no warning
  Bus()->DispatchEvent(Events::OnLeadHpWarning, Args::HpWarningEventArgs(0, 0));      // no maximum: nothing
  Drain();
  EXPECT_FALSE(module.GetTalkType());
  EXPECT_EQ(module.GetGroupId(), 7);
  EXPECT_EQ(Count("Lobby_ShowGo StoryDialogView"), 1u);
  EXPECT_EQ(Count("Lobby_CloseDialog SkillPlayEffect"), 1u);
  EXPECT_EQ(Count("Lobby_ShowGo BossPlayEffect"), 1u);
  EXPECT_EQ(Count("Lobby_ShowGo HealthWarning"), 1u);
  EXPECT_TRUE(module.IsPlayBoss());
  engine->Step(120);  // 1.5 s later the banner's flag clears
  EXPECT_FALSE(module.IsPlayBoss());
  // A tower level shows no boss banner.
  GameLevelDataManager::Instance()->SetCurrentUseData(Row(803));
  log.clear();
  Bus()->DispatchEvent(Events::OnBossGenerator);
  Drain();
  EXPECT_EQ(Count("Lobby_ShowGo BossPlayEffect"), 0u);
}

TEST_F(GameModuleTest, TheLastKillHandsItsTargetToTheSlowMotionAndTheRecordCoversTheLevel) {
  engine::GameObject* last = engine::GameObject::Create("last enemy");
  engine::GameObject* got = nullptr;
  int calls = 0;
  // The module passes the dead enemy to this callback, and the test only records it. Counting the
  // calls as well makes sure that one last kill starts the slow motion once.
  module.SetEnemyDieCamera([&](engine::GameObject* target) {
    got = target;
    ++calls;
  });
  Bus()->DispatchEvent(Events::OnEnemyDeadComplete, Args::EnemyDeadCompleteEventArgs(engine::Ref<engine::GameObject>(last)));
  Drain();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, last);

  engine::LogCapture logs;
  for (int item : {3001, 3001, 3003, 5555}) Bus()->DispatchEvent(Events::OnPickupEnemyJackReward, Args::PickupJackRewardEventArgs(item));
  Drain();
  // Four pickups leave two entries: 3001 is recorded twice without being merged, 3003 is turned
  // away for its type and 5555 for having no row. This is a fatal check because the next line
  // reads the first entry.
  ASSERT_EQ(module.GetFightItemList().size(), 2u);  // one entry per pickup; type 0 and unknown ids stay out
  EXPECT_EQ(module.GetFightItemList()[0]->itemId, 3001);
  EXPECT_TRUE(logs.Contains("掉落不进背包物品dust id=3003"));
  EXPECT_TRUE(logs.ContainsError("掉落物品数据为空id=5555"));
  // Every start request, a refused one included, starts a new record.
  engine->Frame(2.0);
  Bus()->DispatchEvent(Events::OnStartGame, Args::StartGameEventArgs(Game::Scripts::Define::EnterGameMode::Normal, 801));
  Drain();
  EXPECT_TRUE(module.GetFightItemList().empty());
  EXPECT_NEAR(module.GetGameUseTime(), 0.0f, 1e-4f);
  engine->Frame(1.5);
  // The time now counts from the start request: one frame of 1.5 seconds gives 1.5, without the 2
  // seconds that passed before it.
  EXPECT_NEAR(module.GetGameUseTime(), 1.5f, 1e-3f);
}

}  // namespace
