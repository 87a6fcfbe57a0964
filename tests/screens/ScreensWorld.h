#pragma once
// A world for the screens: the framework and the screens' floor (or a screen library above it)
// installed on an engine with a 720x1280 portrait screen, one canvas, a memory preference store,
// a small configuration and the player data loaded. Every delivered event is recorded as
// "<name> <payload JSON>".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/MainSundryEntity.h"
#include "data/Entity/PlayerBagEntity.h"
#include "data/Entity/PlayerEntity.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "screens/Install.h"
#include "tests/kit/AssetWorld.h"

namespace screenstest {

// Chapter 1 has three levels (level 2 of two rows), chapter 2 one; items of each kind the lists
// and cells meet. Feature rules: the character tab opens at level 5, the chest tab after level 2
// of chapter 1, the skill tab at level 3, the dungeon tab after chapter 2's first level.
inline const char* kScreensConfig = R"({
  "storyList": [], "dropList": [], "questList": [], "equipupList": [], "tiaoxiList": [], "buffList": [],
  "levelList": [{"lv": "1", "needXiuWei": 0}, {"lv": "2", "needXiuWei": 100}, {"lv": "6", "needXiuWei": 100}],
  "coefList": [
    {"coefId": "Role_Strength", "param1": 1, "param2": 300000, "param4": 30},
    {"coefId": "Function_Role", "param1": 0, "param2": 5},
    {"coefId": "Function_ShenFa", "param1": 0, "param2": 3},
    {"coefId": "Function_Shop", "param1": 10002, "param2": 0},
    {"coefId": "Function_JiangHu", "param1": 10101, "param2": 0}
  ],
  "itemList": [
    {"itemId": 1000, "attackPhys": 1, "hpTop": 1, "itemName": "权重"},
    {"itemId": 1001, "itemType": 3, "itemQuality": 4, "iconName": "item_1001", "itemName": "灵玉"},
    {"itemId": 1002, "itemType": 1, "iconName": "item_1002", "itemName": "体力"},
    {"itemId": 1003, "itemType": 2, "itemQuality": 3, "iconName": "item_1003", "itemName": "修为"},
    {"itemId": 1007, "itemType": 5, "itemQuality": 2, "maxItemNum": 9999, "iconName": "item_1007", "itemName": "扫荡券"},
    {"itemId": 1008, "itemType": 5, "maxItemNum": 9999, "privateData": [10], "iconName": "item_1008", "itemName": "聚气丹"},
    {"itemId": 2001, "itemType": 10, "itemQuality": 3, "itemLv": 1, "attackPhys": 4, "iconName": "sword", "itemName": "铁剑"},
    {"itemId": 2002, "itemType": 10, "itemQuality": 5, "itemLv": 2, "attackPhys": 9, "iconName": "nosuchicon", "itemName": "金剑"},
    {"itemId": 2003, "itemType": 11, "itemQuality": 7, "itemLv": 1, "hpTop": 3, "iconName": "helmet", "itemName": "头盔"},
    {"itemId": 5001, "itemType": 8, "privateData": [1003, 300], "itemName": "修为球"},
    {"itemId": 5002, "itemType": 7, "privateData": [1001, 40], "itemName": "灵玉球"},
    {"itemId": 5003, "itemType": 8, "privateData": [0, 99], "itemName": "空球"}
  ],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "hpTop": 100, "attackPhys": 10, "skillList": []},
    {"wizardId": 1002, "type": 1, "lv": 2, "hpTop": 120, "attackPhys": 12, "skillList": []}
  ],
  "skillList": [],
  "towerList": [
    {"towerId": 10001, "towerType": 1, "section": 1, "sectionName": "青云山", "groupTower": 1, "needVitality": 5, "rewardItems": [1003, 50]},
    {"towerId": 10002, "towerType": 1, "section": 1, "sectionName": "青云山", "groupTower": 2, "needVitality": 6},
    {"towerId": 10003, "towerType": 1, "section": 1, "sectionName": "青云山", "groupTower": 2, "needVitality": 7},
    {"towerId": 10004, "towerType": 1, "section": 1, "sectionName": "青云山", "groupTower": 3, "needVitality": 8},
    {"towerId": 10101, "towerType": 1, "section": 2, "sectionName": "落霞谷", "groupTower": 1, "needVitality": 9},
    {"towerId": 30005, "towerType": 3, "section": 1, "groupTower": 1, "dailyNum": 3},
    {"towerId": 30056, "towerType": 2, "section": 1, "groupTower": 1, "dailyNum": 4},
    {"towerId": 30101, "towerType": 5, "section": 1, "groupTower": 1, "dailyNum": 2},
    {"towerId": 40001, "towerType": 4, "section": 1, "groupTower": 1, "dailyNum": 5}
  ]
})";

class ScreensWorldTest : public fwtest::AssetWorldTest {
 protected:
  using Installer = void (*)(engine::Engine&);
  explicit ScreensWorldTest(Installer install = &InstallAll) : fwtest::AssetWorldTest(install) { Furnish(); }

  static void InstallAll(engine::Engine& e) {
    Framework::InstallFramework(e);
    Game::Scripts::Game::UIViews::InstallScreens(e);
  }

  void Furnish() {
    engine::Screen::SetSize(*engine, 720, 1280);
    engine::UiSystem::Install(*engine);
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine->clock().SetSimulatedLocal("2026-03-01T10:00:00");
    canvasRoot = engine::GameObject::Create("Canvas", nullptr, true);
    canvasRoot->SetLayer("UI");
    canvasRoot->AddComponent<engine::Canvas>()->referenceResolution = {720, 1280};
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      delivered.push_back(std::string(e.EventName()) + " " + e.PayloadJson());
    });
  }

  // The configuration, the level progress (0: the first level) and the player data.
  void LoadPlayer(int level = 0, const char* config = kScreensConfig) {
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(config));
    if (level) engine->Get<engine::PreferenceStore>()->SetInt("local_save_game_level", level);
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    Framework::DataSource::LobbyDS::Instance()->InIt();
  }

  // Icon sprites of these names, each from a small texture of its own.
  void AddIcons(const std::vector<std::string>& names) {
    auto* icons = Framework::Manager::IconSourceManager::Instance();
    for (const auto& n : names) {
      WritePng("AtlasIcon/" + n + ".png", 4, 4);
      icons->AddIconSprite(n, store->Load("AtlasIcon/" + n));
    }
  }

  void Drain() { Bus()->DrainQueue(); }
  Game::Scripts::Entity::PlayerEntity* Player() { return Framework::DataSource::LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::MainSundryEntity* Sundry() { return Framework::DataSource::LobbyDS::Instance()->mainSundry(); }
  Game::Scripts::Entity::PlayerBagEntity* Bag() { return Framework::DataSource::LobbyDS::Instance()->mainBag(); }
  const Framework::DataConfig::CsvItem* Item(int id) { return Framework::DataConfig::DataManager::Instance()->GetItemById(id); }

  // The delivered events whose line begins with `prefix`.
  std::vector<std::string> Delivered(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& d : delivered)
      if (d.rfind(prefix, 0) == 0) out.push_back(d);
    return out;
  }
  size_t CountOf(const std::string& name) const { return Delivered(name + " ").size(); }

  engine::Ref<engine::GameObject> canvasRoot;
  std::vector<std::string> delivered;
};

}  // namespace screenstest
