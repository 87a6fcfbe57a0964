// The markers of a multi-area map: the landing that starts an area (once, for the lead only, and
// for the first area not before the fight starts), the entrance door shutting behind the lead, the
// exit doors and walls, and the jump into the next area along its arc.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/EventArgs/BattleEventArgs.h"
#include "battle/Events.h"
#include "battle/Install.h"
#include "battle/Manager/GameSceneTerrainDataManager.h"
#include "battle/Tags/SceneTags.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Install.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathFollower.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/ResourceRequestManager.h"
#include "tests/kit/AssetWorld.h"

namespace {

using namespace Game::Scripts::Game::Tags;
using Game::Scripts::Game::Manager::GameLevelDataManager;
using Game::Scripts::Game::Manager::GameSceneTerrainDataManager;
namespace Args = Game::Scripts::Game::EventArgs;

// Rows 30101 and 30102 share groupTower 50 and towerName 9, the number of the prefab the fixture
// writes, so they stand for two areas of one map. The other lists stay empty because these tests
// need no rows from them.
const char* kAreaConfig = R"({
  "towerList": [
    {"towerId": 10101, "towerType": 1, "nextTower": 0, "groupTower": 1, "section": 1, "towerName": 1},
    {"towerId": 30101, "towerType": 5, "groupTower": 50, "towerName": 9},
    {"towerId": 30102, "towerType": 5, "groupTower": 50, "towerName": 9}
  ],
  "storyList": [], "dropList": [], "levelList": [], "coefList": [], "itemList": [], "questList": [],
  "wizardList": [], "skillList": [], "equipupList": [], "tiaoxiList": [], "buffList": []
})";

// Two areas 30 apart: each a landing at z -6, an entrance door at -4, an exit door at 9 and the
// exit at 10; the first area's exit lands on the second's landing, the second's leads nowhere.
std::string Area(const std::string& id, int x, const std::string& target) {
  const std::string a = id;
  // References between markers are written as paths that begin with the area's own name, so both
  // areas can reuse the same child names. Child positions are relative to the area: the landing of
  // the area at x 30 ends up at (30, 0, -6). An empty target leaves the "Target" key out
  // altogether. The entrance door starts as a trigger, the exit door as a solid collider.
  return R"({"name": ")" + a + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
      {"type": "MapInfoTag", "NextPointTag": ")" + a + R"(/Points/JumpToNext", "DownPointTag": ")" + a +
         R"(/Points/JumpDown", "WallAllMark": ")" + a + R"(/Wall", "EnterDoorMark": ")" + a +
         R"(/EnterDoor", "NextDoorMark": ")" + a + R"(/NextDoor", "EnemyBirthPoint": ")" + a +
         R"(/EnemyBirthPoint", "Center": [)" + std::to_string(x) + R"(, 0, 0], "Size": [18, 4, 24]}],
    "children": [
      {"name": "Points", "children": [
        {"name": "JumpDown", "position": [0, 0, -6], "components": [{"type": "JumpDownPointTag"},
          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}]},
        {"name": "JumpToNext", "position": [0, 0, 10], "components": [
          {"type": "JumpToNextPointTag")" + (target.empty() ? "" : R"(, "Target": ")" + target + R"(")") +
         R"(, "WallAllTag": ")" + a + R"(/Wall"},
          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}]}]},
      {"name": "Wall", "components": [{"type": "WallAllTag", "EnterWall": ")" + a + R"(/Wall/Enter", "ExitWall": ")" + a +
         R"(/Wall/Exit"}], "children": [
        {"name": "Enter", "position": [0, 1, -9], "components": [{"type": "BoxCollider", "size": [18, 2, 0.5]}]},
        {"name": "Exit", "position": [0, 1, 12], "components": [{"type": "BoxCollider", "size": [18, 2, 0.5]}]}]},
      {"name": "EnterDoor", "position": [0, 0, -4], "components": [{"type": "EnterDoorTag", "NextDoorTag": ")" + a +
         R"(/NextDoor"}, {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 0.5], "center": [0, 1, 0]}]},
      {"name": "NextDoor", "position": [0, 0, 9], "components": [{"type": "NextDoorTag"},
        {"type": "BoxCollider", "size": [4, 2, 0.5], "center": [0, 1, 0]}]},
      {"name": "EnemyBirthPoint", "children": [{"name": "P", "position": [0, 0, 2],
        "components": [{"type": "EnemyBirthPointTag"}]}]}]})";
}

void InstallBattleLibraries(engine::Engine& e) {
  Framework::InstallFramework(e);
  Framework::DataSource::InstallData(e);
  Game::Scripts::Game::Manager::InstallBattle(e);
}

// Everything the markers ask of the enemies and the lead goes through AreaRoutes, which is filled
// here with lambdas that only write a line into calls. A test can therefore compare both the
// number and the order of requests without real units.
class AreaWorld : public fwtest::AssetWorldTest {
 protected:
  AreaWorld() : AssetWorldTest(&InstallBattleLibraries) {
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kAreaConfig));
    GameLevelDataManager::Instance()->Init();
    // The prefab has to be on disk before the resource manager loads it, and loaded before the
    // terrain manager builds the map from it below.
    Write("assets/maps/9/9.prefab", R"({"name": "9", "children": [)" + Area("30101", 0, "30102/Points/JumpDown") +
                                        ", " + Area("30102", 30, "") + "]}");
    EXPECT_TRUE(Framework::Manager::ResourceRequestManager::Instance()->Load("assets/maps/9", "9"));
    auto& routes = engine->GetOrAdd<AreaRoutes>();
    routes.loadEnemies = [this](const Framework::DataConfig::CsvTower& row) { calls.push_back("load " + std::to_string(row.towerId)); };
    routes.releaseArea = [this](int id) { calls.push_back("release " + std::to_string(id)); };
    routes.stopEnemies = [this] { calls.push_back("stop enemies"); };
    routes.resumeEnemies = [this] { calls.push_back("resume enemies"); };
    routes.stopLead = [this] { calls.push_back("stop lead"); };
    routes.resumeLead = [this] { calls.push_back("resume lead"); };
    // Loading the map lands nobody: calls stays empty until a lead stands on a landing and the
    // fight has started.
    GameSceneTerrainDataManager::Instance()->Load(30101, nullptr, nullptr);
  }
  // The body of this destructor runs while calls and the base's engine still exist, so the map is
  // unloaded before anything the route lambdas capture is gone.
  ~AreaWorld() override { GameSceneTerrainDataManager::Instance()->UnLoad(); }

  // The layer name is what tells the lead ("Master") from other bodies. The capsule is centred one
  // unit up, level with the marker boxes, and without gravity the body stays where a test puts it.
  // The position is set before the collider is added, so the collider never sits at the origin
  // first.
  engine::GameObject* Body(const std::string& layer, engine::Vector3 at) {
    auto* o = engine::GameObject::Create("Body_" + layer);
    o->SetLayer(layer);
    o->transform()->SetPosition(at);
    auto* cap = o->AddComponent<engine::CapsuleCollider>();
    cap->radius = 0.35f;
    cap->center = {0, 1, 0};
    o->AddComponent<engine::Rigidbody>()->useGravity = false;
    o->AddComponent<engine::PathFollower>();
    return o;
  }
  // The body is placed outright, not walked, and the frames that follow let the markers notice
  // what it now touches or has left.
  void MoveTo(engine::GameObject* o, engine::Vector3 at, int frames = 2) {
    o->transform()->SetPosition(at);
    Run(frames);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine->Frame();
  }
  void StartFight() {
    Bus()->DispatchEvent(Framework::Events::OnGameStart, Args::GameStartEventArgs());
    Run(1);
  }
  MapInfoTag* Info(int id) { return GameSceneTerrainDataManager::Instance()->GetCurrentLevelJump(id); }
  // No row in the configuration has id 0, so 0 clearly means that no level is selected.
  int CurrentRow() {
    const auto* row = GameLevelDataManager::Instance()->GetCurrentUseData();
    return row ? row->towerId : 0;
  }

  std::vector<std::string> calls;
};

// Tests compare this as a whole vector, so the order counts too: enemies loaded, lead released,
// then the area.
const std::vector<std::string> kLanding{"load 30101", "resume lead", "release 30101"};

TEST_F(AreaWorld, TheFirstLandingWaitsForTheFightAndStartsItsAreaOnceForTheLeadOnly) {
  // The landing box covers z -7 to -5, so the lead is already inside it when the fight starts. The
  // start event itself must begin the area, since no new contact will follow.
  engine::GameObject* lead = Body("Master", {0, 0, -6});  // born on the first landing
  Body("Enemy", {0.5f, 0, -6});
  Run(3);
  EXPECT_TRUE(calls.empty()) << "nothing before the fight starts";
  EXPECT_FALSE(Info(30101)->DownPointTag->Landed());
  StartFight();
  // Two bodies stand on the landing, yet the sequence appears once, so the enemy added nothing.
  EXPECT_EQ(calls, kLanding);
  EXPECT_TRUE(Info(30101)->DownPointTag->Landed());
  EXPECT_EQ(CurrentRow(), 30101);
  EXPECT_EQ(GameSceneTerrainDataManager::Instance()->GetId(), 30101);
  // The path graph must take over the Center and Size of the area's MapInfoTag, here (0, 0, 0) and
  // (18, 4, 24).
  const auto& graph = engine::Pathfinder::Of(*engine).graph();
  EXPECT_EQ(graph.center(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(graph.size(), engine::Vector3(18, 4, 24));
  // Stepping off freezes the area's enemies once; coming back starts nothing again.
  calls.clear();
  // At z -3.2 the capsule, 0.35 in radius, covers -3.55 to -2.85. That is clear of the landing,
  // which ends at -5, and of the entrance door, which ends at -3.75, so only leaving the landing
  // can record a call.
  MoveTo(lead, {0, 0, -3.2f});
  MoveTo(lead, {0, 0, -6});
  MoveTo(lead, {0, 0, -3.2f});
  EXPECT_EQ(calls, (std::vector<std::string>{"stop enemies"}));
  StartFight();  // a second report lands nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"stop enemies"}));
}

TEST_F(AreaWorld, ALandingTouchedByAnythingButTheLeadStartsNothing) {
  StartFight();
  for (const char* layer : {"Enemy", "Default", "Bullet"}) {
    SCOPED_TRACE(layer);
    // The body starts in the middle of the second area, touching no marker, so the two moves below
    // give one clean entry onto the landing and one exit. The fight is already running, which
    // leaves the layer as the only reason for nothing to start.
    engine::GameObject* body = Body(layer, {30, 0, 0});
    MoveTo(body, {30, 0, -6});
    MoveTo(body, {30, 0, 0});
    engine::DestroyImmediate(body);
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Info(30102)->DownPointTag->Landed());
}

TEST_F(AreaWorld, TheEntranceDoorShutsBehindTheLeadAndTheEnemiesWake) {
  StartFight();
  struct Case {
    const char* name;
    float leaveTo;  // where the lead steps out of the door
    bool shut;
  };
  // The second area, landed on directly; a lead stepping back to the landing leaves it open.
  engine::GameObject* lead = Body("Master", {30, 0, -6});
  Run(2);
  auto* door = Info(30102)->EnterDoorMark.get();
  auto* exit = Info(30102)->NextDoorMark.get();
  exit->_collider->SetTrigger(true);  // as if opened: the door must shut it again
  // The order of the cases matters: the first must leave the door open, because the second needs
  // it still unshut. The door is centred on z -4, so -5 is the landing side and -3 the arena side.
  for (const Case& c : {Case{"back to the landing", -5.0f, false}, Case{"into the arena", -3.0f, true}}) {
    SCOPED_TRACE(c.name);
    calls.clear();
    MoveTo(lead, {30, 0, -4});
    MoveTo(lead, {30, 0, c.leaveTo});
    EXPECT_EQ(door->Shut(), c.shut);
    EXPECT_EQ(door->_collider->isTrigger, !c.shut);
    EXPECT_EQ(exit->_collider->isTrigger, !c.shut);
    // Stepping off the landing can record calls of its own, so the test searches for the wake-up
    // instead of comparing the whole vector.
    const bool woke = std::find(calls.begin(), calls.end(), "resume enemies") != calls.end();
    EXPECT_EQ(woke, c.shut);
  }
}

TEST_F(AreaWorld, TheExitDoorOpensAndShutsAndTheWallsHideForTheJump) {
  NextDoorTag* exit = Info(30101)->NextDoorMark.get();
  exit->OpenDoor();
  EXPECT_TRUE(exit->_collider->isTrigger);
  EXPECT_FALSE(exit->gameObject()->activeSelf());
  exit->CloseDoor();
  EXPECT_FALSE(exit->_collider->isTrigger);
  WallAllTag* walls = Info(30101)->WallAllMark.get();
  walls->Disable();
  // Disable clears the exit wall's own flag and that of the parent. The enter wall keeps its own
  // flag and is hidden only through the parent.
  EXPECT_FALSE(walls->ExitWall->activeSelf());
  EXPECT_TRUE(walls->EnterWall->activeSelf());
  EXPECT_FALSE(walls->gameObject()->activeSelf());
  // The parent is switched back on by hand here, so the checks after Enable are about the flags of
  // the two walls alone.
  walls->gameObject()->SetActive(true);
  walls->Enable();
  EXPECT_TRUE(walls->ExitWall->activeSelf());
  EXPECT_TRUE(walls->EnterWall->activeSelf());
}

TEST_F(AreaWorld, TheJumpArcsTwentyUpAndLandsOnTheNextAreaAfterThreeSeconds) {
  std::array<engine::Vector3, JumpToNextPointTag::kArcPoints> arc{};
  JumpToNextPointTag::JumpArc({0, 0, 0}, {10, 0, 0}, arc);
  // Index i holds t = (i + 1) / 30, so the start point itself is not stored and index 29 is
  // exactly the end. The height is 20 * 2 * t * (1 - t): the 20 is the height of the curve's
  // control point, and the top, at t = 1/2, is 10.
  EXPECT_NEAR(glm::length(arc[14] - engine::Vector3(5, 10, 0)), 0.0f, 1e-4f) << "point 15, t = 1/2";
  EXPECT_EQ(arc[29], engine::Vector3(10, 0, 0));
  EXPECT_NEAR(arc[0].y, 20.0f * 2 * (1.0f / 30) * (29.0f / 30), 1e-4f);

  StartFight();
  // The exit box covers z 9 to 11 and the capsule 9.55 to 10.25, so the lead touches the exit but
  // not the exit door, which ends at 9.25.
  engine::GameObject* lead = Body("Master", {0, 0, 9.9f});
  auto* follower = lead->GetComponent<engine::PathFollower>();
  // Without a destination set beforehand, the check that the jump clears it would pass for
  // nothing.
  follower->SetDestination({0, 0, 10});
  calls.clear();
  Run(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"stop lead"}));
  EXPECT_FALSE(follower->hasDestination());
  // With searching and moving both off, the follower cannot pull the lead away from the arc.
  EXPECT_FALSE(follower->canSearch);
  EXPECT_FALSE(follower->canMove);
  EXPECT_FALSE(Info(30101)->WallAllMark->gameObject()->activeSelf());
  Run(90);  // 1.5 s: high over the walls, not yet landed
  EXPECT_GT(lead->transform()->position().y, 5.0f);
  EXPECT_NE(CurrentRow(), 30102);
  // With the 2 and 90 frames before, this makes 187 frames, about 3.1 s at 60 frames a second:
  // just past the three seconds of the jump, with time left for the landing to notice the lead.
  Run(95);
  const engine::Vector3 landing = Info(30102)->DownPointTag->transform()->position();
  EXPECT_LT(glm::length(lead->transform()->position() - landing), 0.05f);
  EXPECT_EQ(CurrentRow(), 30102) << "the landing started the next area";
  // The release is the last step of a landing, as in kLanding, so finding it at the end shows that
  // the whole sequence ran.
  EXPECT_EQ(calls.back(), "release 30102");
}

TEST_F(AreaWorld, TheLastAreasExitLeadsNowhereAndIgnoresTheLead) {
  StartFight();
  // At z 7 the lead is short of the exit door, which begins at 8.75, so the move below is its
  // first contact with the exit.
  engine::GameObject* lead = Body("Master", {30, 0, 7});
  Run(2);
  calls.clear();
  // Ten frames instead of two give a wrongly started jump time to lift the lead well beyond the
  // 1e-4 tolerance checked below.
  MoveTo(lead, {30, 0, 10}, 10);
  EXPECT_TRUE(calls.empty());
  EXPECT_LT(glm::length(lead->transform()->position() - engine::Vector3(30, 0, 10)), 1e-4f);
  EXPECT_TRUE(Info(30102)->WallAllMark->gameObject()->activeSelf());
}

}  // namespace
