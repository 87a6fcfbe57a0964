#pragma once
// A world for the main-line battle screen and the joystick: the framework, data and battle
// installed over the shipped templates, a 720x1280 portrait screen with one canvas per layer, a
// configuration whose lead has five skills (one basic attack, four for the manual buttons) and a
// chapter of two groups, and the player's data loaded. Every delivered event is recorded as
// "<name> <payload JSON>".
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "battle/Views/GameJoystickView.h"
#include "battle/Views/MainGameView.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/input/InputQueue.h"
#include "tests/kit/TestKit.h"
#include "tests/kit/ViewWorld.h"
#include "battle/Install.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/Install.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Events.h"
#include "framework/Install.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/AssetWorld.h"

namespace screentest {

using Framework::Manager::UIRootLayer;
using Game::Scripts::Game::UIViews::MainGameView;
using Game::Scripts::Game::UIViews::Joystick::GameJoystickView;

// Group 1 of chapter 1 holds two levels of 6 enemies (3 + 2 monsters, 1 boss) and 2; group 4 of
// chapter 1 and group 1 of chapter 2 one level each.
inline const char* kScreenConfig = R"({
  "storyList": [], "dropList": [], "levelList": [{"lv": "1", "needXiuWei": 0}], "coefList": [], "questList": [],
  "equipupList": [], "tiaoxiList": [], "buffList": [],
  "itemList": [{"itemId": 1000, "attackPhys": 1, "hpTop": 1, "itemName": "权重"}],
  "wizardList": [{"wizardId": 1001, "type": 1, "lv": 1, "hpTop": 100, "attackPhys": 10,
                  "skillList": [101, 102, 103, 104, 105]}],
  "skillList": [
    {"skillId": 101, "lv": 1, "nameSkill": "普攻", "cdSkill": 500},
    {"skillId": 102, "lv": 1, "nameSkill": "剑气", "cdSkill": 5000},
    {"skillId": 103, "lv": 1, "nameSkill": "御剑", "cdSkill": 6000},
    {"skillId": 104, "lv": 1, "nameSkill": "剑阵", "cdSkill": 8000},
    {"skillId": 105, "lv": 1, "nameSkill": "万剑", "cdSkill": 12000}
  ],
  "towerList": [
    {"towerId": 10101, "towerType": 1, "section": 1, "groupTower": 1, "nextTower": 10102,
     "mosterList": [2001, 3, 2002, 2], "bossList": [3001, 1]},
    {"towerId": 10102, "towerType": 1, "section": 1, "groupTower": 1, "mosterList": [2001, 2, 9]},
    {"towerId": 10401, "towerType": 1, "section": 1, "groupTower": 4, "mosterList": [2001, 1]},
    {"towerId": 20101, "towerType": 1, "section": 2, "groupTower": 1, "mosterList": [2001, 1]}
  ]
})";

class ScreenWorldTest : public viewkit::ViewWorldTest {
 protected:
  ScreenWorldTest() : viewkit::ViewWorldTest(&InstallAll, {UIRootLayer::Game, UIRootLayer::Root, UIRootLayer::Load}) {
    for (const char* f : {"game/ui/MainGameView.prefab", "game/ui/MoveJoyView.prefab", "game/ui/KillAllEffect.prefab",
                          "main/vfx/fx_13_UI_killAll.prefab", "main/audio/click.wav"})
      CopyShipped(f);
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kScreenConfig));
    Levels()->Init();
    Framework::DataSource::LobbyDS::Instance()->InIt();
    Levels()->SetCurrentUseData(Levels()->GetDataById(10101));
  }

  static void InstallAll(engine::Engine& e) {
    Framework::InstallFramework(e);
    Framework::DataSource::InstallData(e);
    Game::Scripts::Game::Manager::InstallBattle(e);
  }

  static Game::Scripts::Game::Manager::GameLevelDataManager* Levels() {
    return Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
  }
  static Game::Scripts::Entity::WizardEntity& Lead() {
    return Framework::DataSource::LobbyDS::Instance()->mainPlayer()->wizardEntity;
  }
  engine::InputQueue& input() { return engine->GetOrAdd<engine::InputQueue>(); }

  MainGameView* OpenScreen() {
    Show(UIRootLayer::Root, "MainGameView", "game");
    engine->Step(1);  // its first frame
    return View<MainGameView>("MainGameView");
  }
  GameJoystickView* OpenJoystick() {
    Show(UIRootLayer::Game, "MoveJoyView", "game");
    engine->Step(1);  // its first frame announces it
    return View<GameJoystickView>("MoveJoyView");
  }
  template <class P, class... A>
  void Send(const Framework::Manager::EventKey<P>& key, A&&... a) {
    Bus()->DispatchEvent(key, std::make_shared<P>(std::forward<A>(a)...));
    engine->Step(1);
  }
};

}  // namespace screentest
