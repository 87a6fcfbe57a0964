// The broker's start-up uses: the question the application root asks when the player left a group
// of levels in its middle (its text, both buttons and what each answer does), and the floating
// system tips of the view root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Launch/Startup.h"
#include "app/Launch/UIRoot.h"
#include "app/Manager/ClientGlobalManager.h"
#include "data/DataConfig/DataManager.h"
#include "data/DataSource/GameLevelDataManager.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/PlayerEntity.h"
#include "data/Entity/SkillEntity.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/EventBase.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Views/SystemTipsView.h"
#include "tests/kit/AssetWorld.h"

namespace {

using Framework::DataSource::LobbyDS;
using Framework::Manager::ClientGlobalManager;
using Framework::Manager::TipsManager;
using Game::Scripts::Game::Manager::GameLevelDataManager;

// Group 5 of chapter 1 holds two levels; the base idle interval is 20 minutes.
const char* kConfig = R"({
  "skillList": [{"skillId": 11001, "intervalTime": 1200000}],
  "coefList": [{"coefId": "Role_Strength", "param1": 1, "param2": 300000, "param4": 10, "param5": []}],
  "towerList": [
    {"towerId": 10501, "towerType": 1, "groupTower": 5, "section": 1, "nextTower": 10502},
    {"towerId": 10502, "towerType": 1, "groupTower": 5, "section": 1}
  ]
})";

class UnfinishedBattleTest : public fwtest::AssetWorldTest {
 protected:
  UnfinishedBattleTest() : AssetWorldTest(&Framework::InstallGame) {}

  // A start-up 10 minutes after the last stamp, in the second level of group 5.
  void StartUp() {
    if (LobbyDS::Existing()) FreshWorld();
    store = engine->Set<engine::PreferenceStore>(engine::OpenMemoryPreferences());
    ASSERT_TRUE(engine->clock().SetSimulatedLocal("2024-03-01T10:00:00"));
    delivered.clear();
    Bus()->SetDeliveryObserver([this](const Framework::Manager::EventBase& e) {
      delivered.push_back(std::string(e.EventName()) + " " + e.PayloadJson());
    });
    ASSERT_TRUE(Framework::DataConfig::DataManager::Instance()->Init(kConfig));
    store->SetInt("local_save_game_level", 10502);
    GameLevelDataManager::Instance()->Init();
    LobbyDS::Instance()->InIt();
    LobbyDS::Instance()->skillData()->mOfflineStartTime = engine->clock().NowUtcMs() - 10 * 60 * 1000;
    ClientGlobalManager::Instance()->ShowCountDownTimer();
    Bus()->DrainQueue();
  }
  std::vector<std::string> NamesFrom(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < delivered.size(); ++i) out.push_back(delivered[i].substr(0, delivered[i].find(' ')));
    return out;
  }

  engine::PreferenceStore* store = nullptr;
  std::vector<std::string> delivered;
};

struct AnswerCase {
  const char* what;
  bool confirm;
  std::vector<std::string> events;
  int levelAfter;
};

TEST_F(UnfinishedBattleTest, TheQuestionContinuesTheLevelOrDropsTheGroup) {
  const AnswerCase cases[] = {
      {"continue", true, {"Lobby_CloseDialog", "Main_HideTopAndBottom", "OnStartGame"}, 10502},
      {"drop", false, {"ResetTowerLevel", "Lobby_CloseDialog", "Skill_Return"}, 10501},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartUp();
    auto hint = TipsManager::Instance()->mHintInfo;
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->sInfo, "您有未完成战斗，是否继续");
    EXPECT_TRUE(hint->isShowConfirm);
    EXPECT_TRUE(hint->isShowCanconel);
    ASSERT_TRUE(hint->confirmAction && hint->cancelAction);
    auto& lead = LobbyDS::Instance()->mainPlayer()->wizardEntity;
    lead.SetHpNow(1);

    const size_t from = delivered.size();
    (c.confirm ? hint->confirmAction : hint->cancelAction)();
    Bus()->DrainQueue();
    std::vector<std::string> names = NamesFrom(from);
    names.resize(std::min(names.size(), c.events.size()));
    EXPECT_EQ(names, c.events);
    EXPECT_EQ(GameLevelDataManager::Instance()->GetCurrentLevelValue(), c.levelAfter);
    if (c.confirm) {
      EXPECT_EQ(delivered[from + 2], R"(OnStartGame {"Mode":0,"LevelId":10502})");
      EXPECT_EQ(lead.HpNow(), lead.hpTop);
    }
  }
}

}  // namespace

namespace {

class SystemTipsTest : public fwtest::AssetWorldTest {
 protected:
  SystemTipsTest() : AssetWorldTest(&Framework::InstallGame) {
    CopyShipped("scenes/Start.prefab");
    Write("Csv/csv.json", fwtest::kSmallConfig);
  }
};

// Tips of different texts stack in the order they were asked for, the newest on top, each
// opening from a flat line above the dialogs' container and rising from there.
TEST_F(SystemTipsTest, DifferentTipsStackNewestOnTopAndOpenVertically) {
  std::vector<std::string> delivered;
  Bus()->SetDeliveryObserver([&](const Framework::Manager::EventBase& e) {
    if (e.EventName() == std::string("Lobby_SystemTips")) delivered.push_back(e.PayloadJson());
  });
  ASSERT_TRUE(Framework::LoadStartScene());
  engine->Frame();
  UIRoot* root = UIRoot::Instance();
  ASSERT_NE(root, nullptr);
  TipsManager::ShowSystemTips("灵玉不足");
  TipsManager::ShowSystemTips("体力不足");
  engine->Frame();
  EXPECT_EQ(delivered, (std::vector<std::string>{R"({"tipsKey":"0","tipsPos":"4","tipsValue":"灵玉不足"})",
                                                 R"({"tipsKey":"0","tipsPos":"4","tipsValue":"体力不足"})"}));
  std::vector<SystemTipsView*> tips;
  for (size_t i = 0; i < root->Load->childCount(); ++i)
    if (auto* t = root->Load->GetChild(i)->GetComponent<SystemTipsView>(); t && root->Load->GetChild(i)->activeSelf())
      tips.push_back(t);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[0]->textTips->text(), "灵玉不足");
  EXPECT_EQ(tips[1]->textTips->text(), "体力不足");
  EXPECT_EQ(static_cast<size_t>(tips[1]->gameObject()->GetSiblingIndex()), root->Load->childCount() - 1);
  const float base = root->Load->transform()->localPosition().y + 550.0f * root->sysTipsScale;
  for (auto* t : tips) {
    EXPECT_LT(t->transform()->localScale().y, 1.0f);
    EXPECT_GE(t->transform()->localPosition().y, base);
  }
  engine->Step(12);  // 0.2 s: both fully open, still rising
  for (auto* t : tips) {
    EXPECT_FLOAT_EQ(t->transform()->localScale().y, 1.0f);
    EXPECT_GT(t->transform()->localPosition().y, base);
  }
  // At the top of their rise they are still on the portrait screen (720x1280), below its edge.
  engine->Step(54);
  for (auto* t : tips) {
    const auto* rt = t->gameObject()->rectTransform();
    ASSERT_NE(rt, nullptr);
    const float top = t->transform()->localPosition().y - root->Load->transform()->localPosition().y +
                      rt->sizeDelta().y * 0.5f;
    EXPECT_LE(top, 640.0f) << "the tip rose off the top of the screen";
  }
}

}  // namespace
