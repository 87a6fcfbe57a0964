/*
 * Builds a small game in code for the prototype tests, so that they need few shipped files. The
 * constructor installs the libraries, loads the JSON configuration and writes clips, models, a map
 * and the bar as asset files, which the code under test then loads by path. Tests add units,
 * actors, a canvas or their own prefabs through the helpers and move time on with Run. Names tie
 * the pieces together: a row's resName must match a written model and clip file, and a tower's
 * towerName must match a written map.
 */
#pragma once
// A world for the map prototype: the game's libraries up to the prototype installed, a small
// configuration (a lead row 1001, two enemy kinds, towers for the spawn cases), models laid out as
// the shipped ones (animator on "Model", an "HPMask"), a map with nested "EnemyPoint"s, and the
// bar and number templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/Install.h"
#include "battle/Install.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/WizardEntity.h"
#include "data/Install.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "framework/Common/ListenerOwner.h"
#include "framework/Install.h"
#include "framework/Manager/EventManager.h"
#include "prototype/Events.h"
#include "prototype/Install.h"
#include "prototype/Wizard/WizardActor.h"
#include "tests/kit/AssetWorld.h"

namespace prototest {

// Units: the lead 1001 strikes everything within 3 units; the enemies strike their first target.
// Skill 300 never reaches anyone (a circle of 0.01), for runs that must stay quiet.
inline const char* kPrototypeConfig = R"({
  "storyList":[],"dropList":[],"levelList":[],"coefList":[],"itemList":[],"questList":[],
  "equipupList":[],"tiaoxiList":[],"buffList":[],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "hpTop": 1000, "attackPhys": 60, "resName": "pl", "name": "剑修", "skillList": [100]},
    {"wizardId": 1002, "type": 1, "lv": 1, "hpTop": 1000, "attackPhys": 60, "resName": "pl", "name": "剑修", "skillList": [300]},
    {"wizardId": 7001, "type": 7, "lv": 1, "hpTop": 100, "attackPhys": 20, "resName": "pe", "name": "妖狼", "skillList": [200]},
    {"wizardId": 7002, "type": 7, "lv": 1, "hpTop": 100, "attackPhys": 20, "resName": "pe", "name": "骷髅", "skillList": [200]},
    {"wizardId": 7003, "type": 7, "lv": 1, "hpTop": 100, "attackPhys": 20, "resName": "pe", "name": "石像", "skillList": [300]}
  ],
  "skillList": [
    {"skillId": 100, "typeSkill": 3, "typeSkillProp": [300], "cdSkill": 500, "attackPhys": 100, "actionSkill": "attack1"},
    {"skillId": 200, "typeSkill": 1, "typeSkillProp": [150], "cdSkill": 1000, "attackPhys": 100, "actionSkill": "attack1"},
    {"skillId": 300, "typeSkill": 3, "typeSkillProp": [1], "cdSkill": 500, "attackPhys": 100, "actionSkill": "attack1"}
  ],
  "towerList": [
    {"towerId": 9001, "towerType": 1, "towerName": 10001, "mosterList": [7001, 3, 7002, 1]},
    {"towerId": 9002, "towerType": 1, "towerName": 10001, "mosterList": [7001, 1, 7002]},
    {"towerId": 9003, "towerType": 1, "towerName": 10001, "mosterList": [7001, 6]},
    {"towerId": 9004, "towerType": 1, "towerName": 10001, "mosterList": [7001, 1, 8888, 2, 7002, 1]},
    {"towerId": 9005, "towerType": 1, "towerName": 10001, "mosterList": [7003, 2]}
  ]
})";

// The shipped clips' shape: a sound at 0, the blow later, a completion last.
inline const char* kClips = R"({"clips": [
  {"name": "idle", "length": 1.0, "loop": true, "events": []},
  {"name": "run", "length": 0.6, "loop": true, "events": []},
  {"name": "attack1", "length": 0.8, "loop": false, "events": [
    {"time": 0.0, "function": "PlayAudio", "string": "swing"},
    {"time": 0.36, "function": "PlayAttackBoom", "string": "circle|300"},
    {"time": 0.8, "function": "PlayComplete"}]},
  {"name": "plain", "length": 2.0, "loop": false, "events": []},
  {"name": "early", "length": 1.0, "loop": false, "events": [{"time": 0.3, "function": "PlaySelfVFX"}]},
  {"name": "dead", "length": 1.2, "loop": false, "events": [{"time": 0.3, "function": "PlayDead"}]}
]})";

// The clip path is built from the same name as the model: Model("pl") points its Animator at
// assets/game/anim/pl, so a clip file of that name has to be written too. The default state "idle"
// must be among its clips.
inline std::string Model(const std::string& res) {
  return R"({"name": ")" + res + R"(", "children": [
    {"name": "Root", "children": [
      {"name": "HPMask", "position": [0, 2.3, 0]},
      {"name": "Model", "components": [{"type": "Animator", "clips": "assets/game/anim/)" + res +
         R"(", "defaultState": "idle"}]}]}]})";
}

// Lead at z -4; five spawn points, one nested: depth-first they read (1,0,4) (2,0,5) (-1,0,4) (3,0,4) (0,0,6).
inline const char* kMap = R"({"name": "10001", "children": [
  {"name": "Ground"},
  {"name": "Lead", "position": [0, 0, -4]},
  {"name": "Points", "children": [
    {"name": "EnemyPoint", "position": [1, 0, 4], "children": [{"name": "EnemyPoint", "position": [1, 0, 1]}]},
    {"name": "EnemyPoint", "position": [-1, 0, 4]},
    {"name": "EnemyPoint", "position": [3, 0, 4]}]},
  {"name": "EnemyPoint", "position": [0, 0, 6]}]})";

// The component's fields hold child paths counted from the prefab's root, such as "Lead/Fill".
// Renaming or moving a child means changing the matching field as well.
inline const char* kHpBar = R"({"name": "WizardHpBar", "layer": "UI",
  "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [120, 20]},
  "components": [{"type": "WizardHpBar", "Lead": "Lead", "Enemy": "Enemy", "LeadBarImage": "Lead/Fill",
                  "EnemyBarImage": "Enemy/Fill", "Hp_Text": "Hp_Text"}],
  "children": [
    {"name": "Lead", "layer": "UI", "children": [{"name": "Fill", "layer": "UI", "components": [{"type": "Image"}]}]},
    {"name": "Enemy", "layer": "UI", "children": [{"name": "Fill", "layer": "UI", "components": [{"type": "Image"}]}]},
    {"name": "Hp_Text", "layer": "UI", "components": [{"type": "Text", "text": ""}]}]})";

// Runs from the base layer upwards, with the prototype last. It is a plain function taking the
// engine because its address is handed to the base fixture's constructor.
inline void InstallPrototypeLibraries(engine::Engine& e) {
  Framework::InstallFramework(e);
  Framework::DataSource::InstallData(e);
  Game::Scripts::Game::Manager::InstallBattle(e);
  Game::Scripts::Game::InstallActors(e);
  Game::Scripts::Wizard::InstallPrototype(e);
}

// All the preparation happens in the constructor, not in SetUp, so a derived fixture's constructor
// can already use the event bus and the data sources.
class PrototypeWorld : public fwtest::AssetWorldTest {
 protected:
  using Actor = Game::Scripts::Wizard::WizardActor;
  using Unit = Game::Scripts::Entity::WizardEntity;

  PrototypeWorld() : AssetWorldTest(&InstallPrototypeLibraries) {
    // Preferences live in memory, so a value saved by one test does not reach the next through a
    // file.
    engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    engine::Screen::SetSize(*engine, 720, 1280);
    // EXPECT stands here because ASSERT cannot be used in a constructor. If the configuration
    // fails to load, the test goes on and the row lookups fail later.
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kPrototypeConfig));
    // Both models share one set of clips but need a file each, since Model derives the clip path
    // from the resource name.
    Write("assets/game/anim/pl.anim", kClips);
    Write("assets/game/anim/pe.anim", kClips);
    Write("assets/game/prefab/pl/pl.prefab", Model("pl"));
    Write("assets/game/prefab/pe/pe.prefab", Model("pe"));
    // Folder and file carry the number that the tower rows give as towerName, 10001.
    Write("assets/maps/10001/10001.prefab", kMap);
    Write("assets/prototype/ui/WizardHpBar.prefab", kHpBar);
    CopyShipped("game/ui/HurtTextView.prefab");
  }

  Framework::Manager::EventManager* Bus() { return Framework::Manager::EventManager::Instance(); }

  // The row must be one of the configuration's wizard ids, 1001, 1002 or 7001 to 7003, as the
  // lookup's result is passed on without a check.
  std::shared_ptr<Unit> MakeUnit(int row) {
    auto unit = std::make_shared<Unit>();
    unit->InitFromCsv(Framework::DataConfig::DataManager::Instance()->GetWizardById(row));
    return unit;
  }
  // Each actor gets a unit of its own, so two actors made from the same row do not share hit
  // points or cooldowns.
  std::shared_ptr<Actor> MakeActor(int row, engine::Vector3 at) {
    auto actor = std::make_shared<Actor>();
    actor->initWizardActor(MakeUnit(row), at);
    return actor;
  }

  // A screen canvas for bars, numbers and joysticks.
  engine::GameObject* Canvas() {
    auto* canvas = engine::GameObject::Create("Canvas2D", nullptr, true);
    canvas->SetLayer("UI");
    // This equals the screen size set in the constructor, so one canvas unit is one pixel and
    // distances in tests can be read either way.
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {720, 1280};
    return canvas;
  }

  // Takes the path without its extension, writes the JSON there and instantiates it. On failure it
  // records the error and returns null, so callers check the result before using it. A test that
  // puts new content under a path already loaded should release it from the store first or choose
  // another path, as the chain tests do.
  engine::GameObject* Instantiate(const std::string& path, const std::string& json, engine::GameObject* parent = nullptr) {
    Write(path + ".prefab", json);
    auto asset = store->Load<engine::TemplateAsset>(path);
    EXPECT_TRUE(asset && asset->doc) << path;
    if (!asset || !asset->doc) return nullptr;
    auto made = engine::Templates::Instantiate(asset->doc, path, parent);
    EXPECT_NE(made.root, nullptr) << made.error;
    return made.root;
  }

  void Run(float seconds) {
    // The added half rounds to the nearest frame: 0.01 s is 0.6 of a frame and runs one frame
    // instead of none, while 0.4 s gives 24.5 and runs 24.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine->Frame();
  }
  // Taken before and after an action that should replace objects, two equal counts show that
  // nothing was left in the scene.
  size_t Objects() const { return engine->scene().CountObjects(); }
};

}  // namespace prototest
