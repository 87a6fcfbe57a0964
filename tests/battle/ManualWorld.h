#pragma once
// A world for the skill manual views: the framework, data and battle installed on a 720x1280
// portrait screen with one canvas holding every view layer, the shipped view templates, a small
// configuration with one school of four skills, and the player data loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Install.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "data/Install.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Events.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/IconSourceManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Manager/ViewEventArgs.h"
#include "tests/kit/AssetWorld.h"

namespace manualtest {

// School 1's unit row lists one basic attack and its four slot skills; the other schools exist
// so the skill record is complete.
inline const char* kManualConfig = R"({
  "storyList": [], "dropList": [], "levelList": [], "itemList": [], "questList": [], "towerList": [],
  "equipupList": [], "tiaoxiList": [], "buffList": [], "coefList": [],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "hpTop": 100, "skillList": [900, 11001, 12001, 13001, 14001]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [900, 11001, 12001, 13001, 14001]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [900, 11001, 12001, 13001, 14001]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [900, 11001, 12001, 13001, 14001]}
  ],
  "skillList": [
    {"skillId": 900, "nameSkill": "斩击", "typeSkill": 1, "typeSkillProp": [150], "cdSkill": 700, "actionSkill": "attack1"},
    {"skillId": 11001, "lv": 1, "nameSkill": "破军斩", "cdSkill": 4000, "actionSkill": "attack4"},
    {"skillId": 12001, "lv": 2, "nameSkill": "旋风剑舞", "cdSkill": 7000, "actionSkill": "attack5"},
    {"skillId": 13001, "lv": 3, "nameSkill": "金刚护体", "cdSkill": 15000, "actionSkill": "attack6"},
    {"skillId": 14001, "lv": 4, "nameSkill": "裂地斩", "cdSkill": 12000, "actionSkill": "attack7"}
  ]
})";

class ManualWorldTest : public fwtest::AssetWorldTest {
 protected:
  ManualWorldTest() : fwtest::AssetWorldTest(&InstallAll) {
    for (const char* t : {"SkillManualPanelView", "SkillPlayEffect", "GameChangeMiJi"})
      CopyShipped(std::string("game/ui/") + t + ".prefab");
    engine::Screen::SetSize(*engine, 720, 1280);
    engine::UiSystem::Install(*engine);
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine->clock().SetSimulatedLocal("2026-03-01T10:00:00");
    canvasRoot = engine::GameObject::Create("Canvas", nullptr, true);
    canvasRoot->SetLayer("UI");
    canvasRoot->AddComponent<engine::Canvas>()->referenceResolution = {720, 1280};
    Framework::Manager::UIManager::Instance()->SetLayerContainers(
        [this](Framework::Manager::UIRootLayer) { return canvasRoot.get(); });
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      delivered.push_back(std::string(e.EventName()) + " " + e.PayloadJson());
    });
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kManualConfig));
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    Framework::DataSource::LobbyDS::Instance()->InIt();
  }

  static void InstallAll(engine::Engine& e) {
    Framework::InstallFramework(e);
    Framework::DataSource::InstallData(e);
    Game::Scripts::Game::Manager::InstallBattle(e);
  }

  // Opens a view through the view manager, as its opener would, and lets it load.
  void Open(const char* view, Framework::Manager::UIRootLayer layer) {
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(layer, view, "game", ""));
    engine->Step(3);
  }
  template <class V>
  V* View(const char* name) {
    const auto* m = Framework::Manager::UIManager::Instance()->Find(name);
    return m && m->UI ? m->UI->GetComponent<V>() : nullptr;
  }
  // Shown by the view manager: present and not scaled to 0.
  bool IsOpen(const char* name) {
    const auto* m = Framework::Manager::UIManager::Instance()->Find(name);
    return m && m->UI && m->UI->transform()->localScale().x > 0.5f;
  }

  // Icon sprites of these names, each from a small texture of its own.
  void AddIcons(const std::vector<std::string>& names) {
    auto* icons = Framework::Manager::IconSourceManager::Instance();
    for (const auto& n : names) {
      WritePng("AtlasIcon/" + n + ".png", 4, 4);
      icons->AddIconSprite(n, store->Load("AtlasIcon/" + n));
    }
  }

  // The delivered events whose line begins with `name` + " ".
  std::vector<std::string> Delivered(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& d : delivered)
      if (d.rfind(name + " ", 0) == 0) out.push_back(d);
    return out;
  }

  Game::Scripts::Entity::PlayerEntity* Player() { return Framework::DataSource::LobbyDS::Instance()->mainPlayer(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return Framework::DataSource::LobbyDS::Instance()->skillData(); }

  engine::Ref<engine::GameObject> canvasRoot;
  std::vector<std::string> delivered;
};

}  // namespace manualtest
