// After the offline income is claimed in the middle of a group of levels, the pop-up asks whether
// to go on with the battle, with the broker's continue and drop handlers; at a group's first level
// it asks nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Launch/Startup.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/SkillEntity.h"
#include "economy/Views/LiXianShouYiView.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Events.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::TipsManager;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;

// Towers 10501 and 10502 form one group, with 10501 leading to 10502, so a save at 10502 is past
// the group's first level. Skill 11010 is the one row here with an output, jade, at an interval of
// 1200000 ms.
const char* kConfig = R"({
  "itemList": [
    {"itemId": 1001, "itemType": 3, "itemName": "灵玉"},
    {"itemId": 1003, "itemType": 2, "itemName": "修为"}
  ],
  "coefList": [{"coefId": "Role_Strength", "param1": 1, "param2": 300000, "param4": 10, "param5": []}],
  "wizardList": [
    {"wizardId": 1001, "type": 1, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 2001, "type": 2, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 3001, "type": 3, "lv": 1, "skillList": [11010, 11020, 11030, 11040]},
    {"wizardId": 4001, "type": 4, "lv": 1, "skillList": [11010, 11020, 11030, 11040]}
  ],
  "skillList": [
    {"skillId": 11001, "intervalTime": 1200000},
    {"skillId": 11010, "lv": 1, "outputItemId": 1001, "outputNum": 10, "intervalTime": 1200000},
    {"skillId": 11020, "lv": 1}, {"skillId": 11030, "lv": 1}, {"skillId": 11040, "lv": 1}
  ],
  "towerList": [
    {"towerId": 10501, "towerType": 1, "groupTower": 5, "section": 1, "nextTower": 10502},
    {"towerId": 10502, "towerType": 1, "groupTower": 5, "section": 1}
  ]
})";

// The constructor opens nothing: each pass of the test calls Open with its own saved level. Show
// requests are recorded from the bus when they are delivered.
class ContinueQuestionTest : public fwtest::AssetWorldTest {
 protected:
  ContinueQuestionTest() : AssetWorldTest(&Framework::InstallGame) {}

  void Open(int level) {
    // The second pass finds the first one's LobbyDS and renews the world, so its hint and its
    // level do not leak into the next case.
    if (LobbyDS::Existing()) FreshWorld();
    for (const char* t : {"GongXiHuodeView", "LiXianShouYiView", "CommonHintView"})
      CopyShipped(std::string("main/ui/") + t + ".prefab");
    auto* store = engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    ASSERT_TRUE(engine->clock().SetSimulatedLocal("2024-03-01T13:00:00"));
    layer = engine::GameObject::Create("Load", nullptr, true);
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return layer.get(); });
    shown.clear();
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      if (e.EventName() == std::string("Lobby_ShowGo")) shown.push_back(e.PayloadJson());
    });
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
    // The level has to be in the store before GameLevelDataManager starts, since that is where its
    // Init finds the current level.
    store->SetInt("local_save_game_level", level);
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
    // Set once InIt has the skill data in place. Three hours are 10800000 ms, nine intervals of
    // skill 11010, so there is income to claim.
    LobbyDS::Instance()->skillData()->mOfflineStartTime = engine->clock().NowUtcMs() - 3 * 3600 * 1000;
  }
  bool Opened(const char* name) const {
    for (const auto& s : shown)
      if (s.find(std::string("\"") + name + "\"") != std::string::npos) return true;
    return false;
  }

  engine::Ref<engine::GameObject> layer;
  std::vector<std::string> shown;
};

// Both passes take the same path: open the income view by event, close it to claim, then look for
// the hint. Just the saved level differs, so it alone decides whether the question appears.
TEST_F(ContinueQuestionTest, TheClaimAsksToGoOnOnlyInTheMiddleOfAGroup) {
  for (const auto& [level, asks] : {std::pair{10502, true}, std::pair{10501, false}}) {
    SCOPED_TRACE(level);
    Open(level);
    Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                         std::make_shared<Framework::Manager::ShowViewEventArgs>(UIRootLayer::Load, "LiXianShouYiView", "main", ""));
    // The request is queued and the view is built over the next frames; without these steps Find
    // would have no view to return.
    engine->Step(3);
    const auto* m = UIManager::Instance()->Find("LiXianShouYiView");
    ASSERT_TRUE(m && m->UI);
    m->UI->GetComponent<LiXianShouYiView>()->OnClickClose();
    engine->Step(3);
    EXPECT_EQ(Opened("CommonHintView"), asks);
    // The asking case runs first, so the null expected in the second also shows that no hint is
    // left over from it.
    auto hint = TipsManager::Instance()->mHintInfo;
    ASSERT_EQ(hint != nullptr, asks);
    // Without a hint there is nothing more to check, and the lines below would read through a null
    // pointer.
    if (!asks) continue;
    EXPECT_EQ(hint->sInfo, "是否继续上场战斗？");
    EXPECT_TRUE(hint->isShowCanconel);
    // The drop answer puts the player back at the group's first level.
    ASSERT_TRUE(hint->cancelAction);
    // Runs the drop handler as the cancel button would. The level is read after the queue is
    // drained, so that events posted by the handler have been delivered; it goes from 10502 back
    // to 10501.
    hint->cancelAction();
    Bus()->DrainQueue();
    EXPECT_EQ(Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetCurrentLevelValue(), 10501);
  }
}

}  // namespace
