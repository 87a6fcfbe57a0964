// The prototype map: building a tower's map, the spawn queue, the camera, damage numbers, deaths,
// a second entry, the runner and the random chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/Pools/BattleHudViews.h"
#include "battle/Tags/SceneTags.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/camera/CameraRig.h"
#include "engine/ui/Text.h"
#include "framework/Manager/ViewEventArgs.h"
#include "prototype/Joy/GameJoystickMap.h"
#include "prototype/Map/MapController.h"
#include "prototype/Map/MapRandomGenerator.h"
#include "prototype/Map/MapRunControll.h"
#include "prototype/Wizard/WizardHpBar.h"
#include "tests/prototype/PrototypeWorld.h"

namespace {

using Game::Scripts::Wizard::MapController;

// Drives the map code the way the game does, by events on the bus and frames, and then reads the
// controller's lists, pools and positions. Heard records the events the map sends back: views
// shown, units dead and hurts. A controller has to exist before EnterMapByTower is dispatched,
// because it hears of an entry only through that event. The later tests cover the runner, which
// loads its tables and places unit 1001 by itself, and the generator that strings map pieces into
// a chain.
struct Heard : Framework::Common::ListenerOwner {
  std::vector<std::string> views;
  std::vector<std::string> dead;
  int hurts = 0;
};

class MapWorld : public prototest::PrototypeWorld {
 protected:
  // The lobby data is set up first because the lead is copied from the main player's unit when a
  // map is entered. These listeners are in place before any test counts listeners, so they cancel
  // out in the comparisons.
  MapWorld() {
    Framework::DataSource::LobbyDS::Instance()->InIt();
    Bus()->AddListener(Framework::Events::Lobby_ShowGo, &heard, "show",
                       [this](const Framework::Manager::ShowViewEventArgs& e) { heard.views.push_back(e.UIName); });
    Bus()->AddListener(Framework::Events::Wizard_Dead, &heard, "dead",
                       [this](const std::string& id) { heard.dead.push_back(id); });
    Bus()->AddListener(Framework::Events::Wizard_Hurt, &heard, "hurt",
                       [this](const Game::Scripts::Game::EventArgs::HurtEventArgs&) { ++heard.hurts; });
  }

  MapController* MakeController() {
    canvas = Canvas();
    rig = engine::GameObject::Create("Rig");
    rig->AddComponent<engine::VirtualCamera>();
    auto* go = Instantiate("assets/prototype/TestController", R"({"name": "MapController", "components": [
      {"type": "MapController", "preHpBar": "assets/prototype/ui/WizardHpBar", "preHurtTxt": "assets/game/ui/HurtTextView"}]})");
    auto* c = go ? go->GetComponent<MapController>() : nullptr;
    if (c) {
      // The canvas and the rig live outside the controller's prefab, so they are handed over here,
      // before the first entry makes use of them.
      c->parent2DGo = engine::Ref<engine::GameObject>(canvas);
      c->mainCamera = engine::Ref<engine::GameObject>(rig);
    }
    return c;
  }
  // The single step lets the entry settle: the lead stands on the map when this returns, while the
  // enemies follow over the next frames.
  void Enter(int tower) {
    Bus()->DispatchEvent(Framework::Events::EnterMapByTower, tower);
    engine->Step(1);
  }
  // Row ids in the order of the controller's list, which is the order of spawning, so tests can
  // compare order as well as number.
  static std::vector<int> Rows(const MapController& c) {
    std::vector<int> rows;
    for (const auto& e : c.wizardEnemyList) rows.push_back(e->mWizardEntity->wizardId);
    return rows;
  }
  Game::Scripts::Entity::PlayerEntity* Player() { return Framework::DataSource::LobbyDS::Instance()->mainPlayer(); }

  Heard heard;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* rig = nullptr;
};

TEST_F(MapWorld, EnemiesComeOneEveryFifthOfASecondInListOrderAtThePointsDepthFirst) {
  MapController* c = MakeController();
  ASSERT_NE(c, nullptr);
  // The list is read in pairs of id and count: three of 7001, then one of 7002, four enemies in
  // all.
  Enter(9001);  // (7001, 3, 7002, 1)
  ASSERT_NE(c->mainPlayer, nullptr);
  EXPECT_EQ(c->mainPlayer->Body()->position(), engine::Vector3(0, 0, -4)) << "at the map's \"Lead\"";
  EXPECT_EQ(heard.views, (std::vector<std::string>{"MoveJoyView"}));
  std::vector<int> spawnFrames;
  for (int frame = 1; frame <= 60; ++frame) {
    const size_t before = c->wizardEnemyList.size();
    // Stepping one frame at a time and watching the list grow gives the exact frame of each spawn.
    engine->Step(1);
    if (c->wizardEnemyList.size() > before) spawnFrames.push_back(frame);
  }
  ASSERT_EQ(spawnFrames.size(), 4u);
  // Twelve frames are 0.2 s, and the wait has to be exceeded, so the next enemy comes on the 13th.
  for (size_t i = 1; i < spawnFrames.size(); ++i) EXPECT_EQ(spawnFrames[i] - spawnFrames[i - 1], 13) << "just past 0.2 s";
  EXPECT_EQ(Rows(*c), (std::vector<int>{7001, 7001, 7001, 7002}));
  const engine::Vector3 expected[] = {{1, 0, 4}, {2, 0, 5}, {-1, 0, 4}, {3, 0, 4}};
  for (size_t i = 0; i < 4; ++i) {
    // The value is zero at the spawn point. For an enemy that has covered a share t of the
    // straight way to the lead at z -4, it becomes 4 * t * x: from (2, 0, 5), a tenth of the way
    // gives 1.8 * 5 - 4.1 * 2 = 0.8.
    const engine::Vector3 at = c->wizardEnemyList[i]->Body()->position();
    // They may have set off towards the lead already; the start lies behind them on that line.
    EXPECT_NEAR(at.x * expected[i].z - at.z * expected[i].x, 0.0f, 4.5f) << i;
    EXPECT_EQ(c->wizardEnemyList[i]->targetWizardActor, c->mainPlayer.get());
  }
}

TEST_F(MapWorld, TheQueueSkipsWhatCannotBePlaced) {
  struct Case {
    int tower;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {9002, {7001}},                              // an odd list ignores its last number
      {9003, {7001, 7001, 7001, 7001, 7001}},      // six enemies, five points
      {9004, {7001, 7002}},                        // an id without a row adds nothing
      {999999, {}},                                // no tower row: no enemies, the rest still comes
  };
  MapController* c = MakeController();
  ASSERT_NE(c, nullptr);
  // One controller goes through all the cases, so each entry also has to clear away the enemies of
  // the one before.
  for (const Case& k : cases) {
    heard.views.clear();
    Enter(k.tower);
    // Two seconds are 120 frames, enough for the longest list here: six turns of 13 frames take
    // 78.
    Run(2.0f);
    EXPECT_EQ(Rows(*c), k.rows) << k.tower;
    EXPECT_NE(c->mainPlayer, nullptr) << k.tower;
    EXPECT_NE(c->mainTerrain.get(), nullptr) << k.tower;
    EXPECT_EQ(heard.views, (std::vector<std::string>{"MoveJoyView"})) << k.tower;
  }
}

TEST_F(MapWorld, TheRigOrbitsAboveAndBehindTheLead) {
  MapController* c = MakeController();
  ASSERT_NE(c, nullptr);
  // 4.596 up and 3.857 back put the rig 6 units from its target, 50 degrees above the ground.
  EXPECT_NEAR(c->CameraPlace({0, 0, 0}).y, 4.596f, 1e-3f);
  EXPECT_NEAR(c->CameraPlace({0, 0, 0}).z, -3.857f, 1e-3f);
  // No enemies come with this tower, so no fight moves the lead away from where the test puts it.
  Enter(999999);
  c->mainPlayer->Body()->SetPosition({2, 0, 7});
  // The rig follows during a frame, so its place is read only after this step. The expected z is 7
  // - 3.857 = 3.143.
  engine->Step(1);
  const engine::Vector3 at = rig->transform()->position();
  EXPECT_NEAR(at.x, 2.0f, 1e-3f);
  EXPECT_NEAR(at.y, 4.596f, 1e-3f);
  EXPECT_NEAR(at.z, 7.0f - 3.857f, 1e-3f);
}

TEST_F(MapWorld, TheFightShowsNumbersWithTheHurtValuesAndEveryDeadEnemyLeaves) {
  MapController* c = MakeController();
  ASSERT_NE(c, nullptr);
  Enter(9002);  // one enemy; the lead strikes everything within 3 units
  // Long enough for the enemy to spawn, for the two to meet, for the enemy to die and for the last
  // numbers to end their flight.
  Run(12.0f);
  EXPECT_GT(heard.hurts, 0);
  EXPECT_EQ(heard.dead.size(), 1u) << "one Wizard_Dead for the one enemy";
  EXPECT_TRUE(c->wizardEnemyList.empty());
  // Every number went back to the pool once its flight ended, and showed its hit.
  EXPECT_GT(c->poolHurtTxt->InactiveCount(), 0u);
  bool shown = false;
  // Pooled numbers remain children of the controller after use and keep their last text, so the
  // search finds them once the fight is over.
  for (size_t i = 0; i < c->gameObject()->childCount(); ++i)
    if (auto* n = c->gameObject()->GetChild(i)->GetComponent<Game::Scripts::Game::UIViews::HurtText::UIHurtTextView>())
      shown = shown || (n->ShownText() && !n->ShownText()->text().empty());
  EXPECT_TRUE(shown);
  // Two bars were in use, and the lead's still is, so exactly one may be waiting in the pool.
  EXPECT_EQ(c->poolHpBar->InactiveCount(), 1u) << "the dead enemy's bar came back";
  EXPECT_EQ(c->mainPlayer->stateWizard == 5, false);
}

TEST_F(MapWorld, ASecondEntryReplacesTheMapAndThePlayersUnitIsNeverTouched) {
  // An arbitrary mark: if the lead shared the player's unit, entering a map or fighting could
  // change this value.
  Player()->wizardEntity.SetHpNow(777);
  const size_t skills = Player()->wizardEntity.listWizardSkill.size();
  ASSERT_GT(skills, 0u);
  MapController* c = MakeController();
  ASSERT_NE(c, nullptr);
  Enter(9005);  // two enemies whose strikes reach no one
  Run(2.0f);
  // Both counts are taken two seconds after an entry, when all the spawns are done. The second
  // entry is given the same time, so anything it failed to clear away would raise them.
  const size_t objects = Objects();
  const size_t listeners = Bus()->ListenerCount();
  ASSERT_EQ(c->wizardEnemyList.size(), 2u);
  Enter(9005);
  Run(2.0f);
  EXPECT_EQ(Objects(), objects);
  EXPECT_EQ(Bus()->ListenerCount(), listeners);
  EXPECT_EQ(c->wizardEnemyList.size(), 2u);
  EXPECT_EQ(c->wizardMainList.size(), 1u);
  // The lead fought on a copy.
  EXPECT_EQ(Player()->wizardEntity.HpNow(), 777);
  EXPECT_EQ(Player()->wizardEntity.listWizardSkill.size(), skills);
  // The callback is the part a careless copy would lose: skills shared with the lead could be
  // bound to it, or be unbound when the map is replaced.
  EXPECT_TRUE(Player()->wizardEntity.listWizardSkill.front()->OnCdOver) << "still bound to the player's unit";
  EXPECT_NE(c->mainPlayer->mWizardEntity.get(), &Player()->wizardEntity);
}

TEST_F(MapWorld, TheControllersListenersGoWithIt) {
  // Counted after the fixture's own listeners were added and before the controller exists, so the
  // difference is the controller's alone.
  const size_t before = Bus()->ListenerCount();
  MapController* c = MakeController();
  ASSERT_NE(c, nullptr);
  EXPECT_GT(Bus()->ListenerCount(), before);
  Enter(9005);
  engine::Destroy(c->gameObject());
  engine->Step(2);
  EXPECT_EQ(Bus()->ListenerCount(), before);
  Enter(9005);  // nobody builds a map now
  // The map's root is named after the tower's towerName. Its absence shows both that the old map
  // went with the controller and that no new one was built.
  EXPECT_EQ(engine->scene().FindRoot("10001"), nullptr);
}

TEST_F(MapWorld, TheBattlesJoystickViewWalksTheLead) {
  MapController* c = MakeController();
  ASSERT_NE(c, nullptr);
  Enter(999999);
  // A joystick announced before the lead existed is bound once it does.
  auto* joyGo = engine::GameObject::Create("Joy", canvas, true);
  auto* joy = joyGo->AddComponent<GameApp::Joy::GameJoystickMap>();
  struct Fake : engine::Component, Game::Scripts::Game::IGameJoystick {
    std::function<void()> press;
    std::function<void(engine::Vector2)> drag;
    void BindActions(std::function<void(engine::Vector2)>, std::function<void()> p, std::function<void()>,
                     std::function<void(engine::Vector2)> d) override {
      press = std::move(p);
      drag = std::move(d);
    }
  };
  (void)joy;
  auto* fake = joyGo->AddComponent<Fake>();
  // Sent when the lead already exists, so it is bound to this joystick without another entry.
  Bus()->DispatchEvent(Framework::Events::GameJoystickReady,
                       Game::Scripts::Game::EventArgs::GameJoystickReadyEventArgs(engine::Ref<engine::Component>(fake)));
  engine->Step(1);
  ASSERT_TRUE(fake->press && fake->drag);
  const float z0 = c->mainPlayer->Body()->position().z;
  fake->press();
  fake->drag({0, 1});
  Run(0.5f);
  // Half a second at 3 units a second is 1.5. The tolerance allows for two frames of 0.05 more or
  // less.
  EXPECT_NEAR(c->mainPlayer->Body()->position().z - z0, 1.5f, 0.1f) << "3 units a second, up the screen is +z";
  // A new map's lead takes over the same joystick.
  Enter(999999);
  fake->press();
  fake->drag({1, 0});
  Run(0.5f);
  EXPECT_GT(c->mainPlayer->Body()->position().x, 1.0f);
}

// ---- the runner ----

TEST_F(MapWorld, TheRunnerReportsItsLoadKeepsTheLoadedTablesAndPutsUnit1001AtTheLead) {
  // The same tables that are already loaded, written where the runner reads them, so that its load
  // runs without bringing in new rows.
  Write("assets/Csv/csv.json", prototest::kPrototypeConfig);
  // The address is kept, not the content. Units and other code may hold pointers to rows, and a
  // load that rebuilt the tables would leave those pointers dangling.
  const auto* rowBefore = Framework::DataConfig::DataManager::Instance()->GetWizardById(1001);
  struct Progress : Framework::Common::ListenerOwner {
    std::vector<float> values;
  } progress;
  Bus()->AddListener(Framework::Events::Loading_CSVProgress, &progress, "p",
                     [&](float v) { progress.values.push_back(v); });
  canvas = Canvas();
  // The runner's fields name its siblings by their paths from the prefab's root. "Lead" lies under
  // "Terrain" at (3, 0, 1), which is where the unit is expected.
  auto* scene = Instantiate("assets/prototype/TestRunner", R"({"name": "Runner", "children": [
    {"name": "Terrain", "children": [{"name": "Lead", "position": [3, 0, 1]}]},
    {"name": "Rig", "components": [{"type": "VirtualCamera"}]},
    {"name": "Run", "components": [{"type": "MapRunControll", "preTerrain": "Terrain", "mainCamera": "Rig"}]}]})");
  ASSERT_NE(scene, nullptr);
  auto* runner = scene->GetComponentInChildren<Game::Scripts::Wizard::MapRunControll>();
  auto* joyGo = engine::GameObject::Create("Joy", canvas, true);
  // Given before the first frame, so the joystick is there when the runner makes its lead and
  // binds it.
  runner->mJoystick = engine::Ref<GameApp::Joy::GameJoystickMap>(joyGo->AddComponent<GameApp::Joy::GameJoystickMap>());
  Run(0.4f);
  EXPECT_EQ(runner->mainPlayer, nullptr) << "waits half a second first";
  // This brings the total to 1.4 s, well past the half second of waiting, with time left for the
  // load.
  Run(1.0f);
  ASSERT_NE(runner->mainPlayer, nullptr);
  ASSERT_FALSE(progress.values.empty());
  EXPECT_FLOAT_EQ(progress.values.back(), 1.0f);
  EXPECT_EQ(Framework::DataConfig::DataManager::Instance()->GetWizardById(1001), rowBefore) << "rows stay where they were";
  EXPECT_EQ(runner->mainPlayer->mWizardEntity->wizardId, 1001);
  EXPECT_EQ(runner->mainPlayer->Body()->position(), engine::Vector3(3, 0, 1));
  EXPECT_EQ(runner->mainPlayer->stateWizard, 1);
  EXPECT_EQ(scene->Find("Rig")->GetComponent<engine::VirtualCamera>()->follow(), runner->mainPlayerGo.get());
  // The scene's joystick walks it.
  runner->mJoystick->PointDownAction();
  // The joystick's bound actions are called directly, so neither a press position nor a drag
  // distance plays a part. From x 3, half a second at 3 units a second leads to about 4.5.
  runner->mJoystick->DragAction({1, 0});
  Run(0.5f);
  EXPECT_GT(runner->mainPlayer->Body()->position().x, 4.0f);
}

// ---- the chain ----

class ChainWorld : public prototest::PrototypeWorld {
 protected:
  // A tagged piece has a landing at z -6 and an exit at z 10, both reached through the paths in
  // MapInfoTag. An untagged one is a bare object without points, which the generator can place but
  // not link.
  static std::string Piece(const std::string& name, bool tagged = true) {
    if (!tagged) return R"({"name": ")" + name + R"("})";
    return R"({"name": ")" + name + R"(", "components": [{"type": "MapInfoTag", "NextPointTag": "Points/JumpToNext",
      "DownPointTag": "Points/JumpDown"}], "children": [{"name": "Points", "children": [
      {"name": "JumpDown", "position": [0, 0, -6], "components": [{"type": "JumpDownPointTag"}]},
      {"name": "JumpToNext", "position": [0, 0, 10], "components": [{"type": "JumpToNextPointTag"}]}]}]})";
  }
  // Writes each piece to a path made of the chain's number and the piece's index, so a second
  // chain in one test does not meet the first one's loaded assets. An empty list gives an empty
  // "MapItems".
  MapRandomGenerator* MakeChain(const std::vector<std::string>& pieces) {
    std::string items;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const std::string path = "assets/prototype/pieces/test_" + std::to_string(chains_) + "_" + std::to_string(i);
      Write(path + ".prefab", pieces[i]);
      items += (i ? ", \"" : "\"") + path + "\"";
    }
    // The number goes up here, after the pieces were written: the first chain is TestChain1 and
    // its pieces are test_0_0, test_0_1 and so on.
    auto* go = Instantiate("assets/prototype/TestChain" + std::to_string(++chains_),
                           R"({"name": "Chain", "components": [{"type": "MapRandomGenerator", "MapItems": [)" + items + "]}]}");
    return go ? go->GetComponent<MapRandomGenerator>() : nullptr;
  }
  // Gives null both for a piece that is gone and for one without the tag.
  static Game::Scripts::Game::Tags::MapInfoTag* Info(const engine::Ref<engine::GameObject>& piece) {
    return piece ? piece->GetComponent<Game::Scripts::Game::Tags::MapInfoTag>() : nullptr;
  }
  int chains_ = 0;
};

TEST_F(ChainWorld, TwentyPiecesNamedInOrderFromTheOriginEachExitLinkedToTheNextLanding) {
  MapRandomGenerator* chain = MakeChain({Piece("a"), Piece("b"), Piece("c")});
  ASSERT_NE(chain, nullptr);
  // The chain is built during the first frame, not at instantiation, so there is nothing to check
  // before this step.
  engine->Step(1);
  ASSERT_EQ(chain->Length, 20);
  ASSERT_EQ(chain->MapList.size(), 20u);
  EXPECT_EQ(chain->MapList[0]->transform()->position(), engine::Vector3(0.0f));
  for (size_t i = 0; i < 20; ++i) {
    ASSERT_NE(chain->MapList[i].get(), nullptr) << i;
    EXPECT_EQ(chain->MapList[i]->name(), std::to_string(i + 1));
    EXPECT_EQ(chain->MapList[i]->parent(), chain->gameObject());
    if (i == 0) continue;
    // Taken as previous minus current, so a positive value means that the chain goes down. Each
    // step has to fall by 1 to 5 units.
    const float drop = chain->MapList[i - 1]->transform()->position().y - chain->MapList[i]->transform()->position().y;
    EXPECT_GE(drop, 1.0f) << i;
    EXPECT_LE(drop, 5.0f) << i;
  }
  // Stops at the 19th piece, as the last has no successor to compare with. Its exit is checked
  // separately below.
  for (size_t i = 0; i + 1 < 20; ++i)
    EXPECT_EQ(Info(chain->MapList[i])->NextPointTag->Target.get(), Info(chain->MapList[i + 1])->DownPointTag->gameObject())
        << i;
  EXPECT_EQ(Info(chain->MapList[19])->NextPointTag->Target.get(), nullptr) << "the last exit leads nowhere";
}

TEST_F(ChainWorld, NoPiecesPlaceNothingAndUntaggedPiecesAreLeftUnlinked) {
  MapRandomGenerator* none = MakeChain({});
  ASSERT_NE(none, nullptr);
  engine->Step(1);
  EXPECT_EQ(none->gameObject()->childCount(), 0u);
  MapRandomGenerator* untagged = MakeChain({Piece("plain", false)});
  ASSERT_NE(untagged, nullptr);
  engine->Step(1);
  // One template without tags still fills all twenty places, so a missing tag leaves out the links
  // and not the pieces.
  EXPECT_EQ(untagged->gameObject()->childCount(), 20u);
}

}  // namespace
