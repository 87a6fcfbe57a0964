#pragma once
// A world for the battle's views: the framework and the battle installed over an asset folder
// holding the shipped view templates, effects and sounds, a 720x1280 portrait screen with one
// canvas per view layer, a small configuration of stories and levels, and a stand-in battle
// coordinator whose story request and power gain the test sets. Every delivered event is recorded
// as "<name> <payload JSON>".
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Install.h"
#include "battle/Views/IBattleViewSource.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "framework/Events.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/EventManager.h"
#include "framework/Manager/SoundManager.h"
#include "framework/Manager/UIManager.h"
#include "tests/kit/ViewWorld.h"
#include "framework/Module/IModule.h"
#include "framework/Module/ModuleRegistry.h"
#include "tests/kit/AssetWorld.h"

namespace viewstest {

using Framework::Manager::UIRootLayer;

// Chapter 1 holds story 7 (three speakers, interleaved with rows of another chapter and another
// story), story 9 (two lines of one speaker, the first without a portrait) and story 10 (one line).
inline const char* kViewsConfig = R"({
  "storyList": [
    {"storyID": 1, "resName": "npc_elder", "npcName": "掌门", "section": 1, "groupID": 7, "Talk": "青云山下妖兽作乱。"},
    {"storyID": 2, "resName": "npc_elder", "npcName": "掌门", "section": 2, "groupID": 7, "Talk": "别的章节"},
    {"storyID": 3, "npcName": "player", "section": 1, "groupID": 7, "Talk": "弟子遵命！"},
    {"storyID": 4, "npcName": "路人", "section": 1, "groupID": 8, "Talk": "别的故事"},
    {"storyID": 5, "npcName": "zero", "section": 1, "groupID": 7, "Talk": "拖动摇杆移动。"},
    {"storyID": 6, "npcName": "熊罴王", "section": 1, "groupID": 9, "Talk": "区区修士，竟敢闯我洞府，今日便叫你有来无回！"},
    {"storyID": 7, "resName": "npc_boss", "npcName": "熊罴王", "section": 1, "groupID": 9, "Talk": "吼！"},
    {"storyID": 8, "npcName": "player", "section": 1, "groupID": 10, "Talk": "走吧。"}
  ],
  "towerList": [
    {"towerId": 10101, "towerType": 1, "section": 1, "groupTower": 1},
    {"towerId": 10201, "towerType": 1, "section": 2, "groupTower": 1}
  ],
  "dropList": [], "levelList": [], "coefList": [], "itemList": [], "questList": [], "wizardList": [],
  "skillList": [], "equipupList": [], "tiaoxiList": [], "buffList": []
})";

// The coordinator's side of the views: what it was asked for last.
class StandInCoordinator final : public Framework::IInterface::IModule,
                                 public Game::Scripts::Game::UIViews::IBattleViewSource {
 public:
  bool Create(Framework::IInterface::ICom*, uint32_t) override { return true; }
  void Dispose() override {}
  uint32_t GetID() const override { return Framework::IInterface::ModuleRegistry::kGameModuleId; }
  void Activate() override {}
  void Stop() override {}
  bool GetTalkType() const override { return talkType; }
  int GetGroupId() const override { return groupId; }
  int GetAddPower() const override { return addPower; }

  bool talkType = true;
  int groupId = 0;
  int addPower = 0;
};

class ViewsWorldTest : public viewkit::ViewWorldTest {
 protected:
  ViewsWorldTest() : viewkit::ViewWorldTest(&InstallAll, {UIRootLayer::Game, UIRootLayer::Load}) {
    for (const char* f : {"game/ui/StoryDialogView.prefab", "game/ui/BossPlayEffect.prefab",
                          "game/ui/HealthWarning.prefab", "main/ui/AddPowerEffect.prefab", "main/ui/LoadDialog.prefab",
                          "main/vfx/fx_14_UI_bosslaixi.prefab", "main/vfx/fx_18_UI_zhandouli.prefab",
                          "game/audio/bosswarning.wav", "main/audio/click.wav"})
      CopyShipped(f);
    Framework::IInterface::ModuleRegistry::Of(*engine).SetLive(Framework::IInterface::ModuleRegistry::kGameModuleId,
                                                              &coordinator);
    EXPECT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kViewsConfig));
    auto* levels = Game::Scripts::Game::Manager::GameLevelDataManager::Instance();
    levels->Init();
    levels->SetCurrentUseData(levels->GetDataById(10101));
  }
  ~ViewsWorldTest() override { Framework::IInterface::ModuleRegistry::Of(*engine).ClearLive(); }

  static void InstallAll(engine::Engine& e) {
    Framework::InstallFramework(e);
    Game::Scripts::Game::Manager::InstallBattle(e);
  }

  // Plays of a sound asset path so far.
  size_t Plays(const std::string& path) {
    size_t n = 0;
    for (const auto& p : engine->GetOrAdd<engine::AudioSystem>(*engine).plays()) n += p.path == path;
    return n;
  }

  StandInCoordinator coordinator;
};

}  // namespace viewstest
