// The shared confirm dialog on its shipped template, pressed through the raycast like a touch,
// and the battle flow's dialog handlers the lobby installs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Events.h"
#include "framework/Manager/TipsManager.h"
#include "framework/Manager/UIManager.h"
#include "framework/Views/CommonHintView.h"
#include "lobby/Events.h"
#include "screens/Items/DropItemInfo.h"
#include "tests/kit/TestKit.h"
#include "LobbyWorld.h"

namespace {

using Framework::Manager::HintInfo;
using Framework::Manager::TipsManager;
using Framework::Manager::UIManager;
using Framework::Manager::UIRootLayer;

constexpr const char* kConfirm = "Canvas/CommonHintView/Image/Confirm";
constexpr const char* kCancel = "Canvas/CommonHintView/Image/Cancel";

class TipsDialogTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override {
    CopyShipped("main/ui/CommonHintView.prefab");
    LoadPlayer(10003);
    UIManager::Instance()->SetLayerContainers([this](UIRootLayer) { return canvasRoot.get(); });
  }
  // Stores the model, opens the dialog and lets its template arrive.
  CommonHintView* Open(std::shared_ptr<HintInfo> hint) {
    TipsManager::Instance()->ShowHint(std::move(hint));
    engine->Step(3);
    const auto* m = UIManager::Instance()->Find("CommonHintView");
    return m && m->UI ? m->UI->GetComponent<CommonHintView>() : nullptr;
  }
  bool Showing() {
    const auto* m = UIManager::Instance()->Find("CommonHintView");
    return m && m->UI && m->UI->transform()->localScale().x == 1.0f;
  }
  std::string FirstFrom(size_t from, const std::string& name) const {
    for (size_t i = from; i < delivered.size(); ++i)
      if (delivered[i].rfind(name + " ", 0) == 0) return delivered[i];
    return "";
  }
  // The delivered events after `from`, by name only.
  std::vector<std::string> NamesFrom(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < delivered.size(); ++i) out.push_back(delivered[i].substr(0, delivered[i].find(' ')));
    return out;
  }
};

struct PressCase {
  const char* what;
  bool withCancel;
  const char* press;
  bool pressed;  // the press reaches a button
  std::vector<std::string> ran;
  std::vector<std::string> after;  // the events delivered after the press
};

TEST_F(TipsDialogTest, EachButtonRunsItsActionBeforeTheCloseAndAHiddenCancelTakesNoPress) {
  const PressCase cases[] = {
      {"confirm", true, kConfirm, true, {"confirm"},
       {"Player_OpenFenjieView", "Lobby_CloseDialog", "Lobby_CloseDialog", "UpRedTips_WarView"}},
      {"cancel", true, kCancel, true, {"cancel"}, {"Skill_Return", "Lobby_CloseDialog"}},
      {"hidden cancel", false, kCancel, false, {}, {}},
      {"confirm alone", false, kConfirm, true, {"confirm"},
       {"Player_OpenFenjieView", "Lobby_CloseDialog", "Lobby_CloseDialog", "UpRedTips_WarView"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> ran;
    // Each action dispatches an event of its own, so the order against the closes shows.
    auto confirm = [this, &ran] {
      ran.push_back("confirm");
      Bus()->DispatchEvent(Framework::Events::Player_OpenFenjieView);
    };
    auto cancel = [this, &ran] {
      ran.push_back("cancel");
      Bus()->DispatchEvent(Framework::Events::Skill_Return);
    };
    auto hint = c.withCancel ? std::make_shared<HintInfo>("确定要离开吗？", confirm, cancel)
                             : std::make_shared<HintInfo>("背包已满", confirm);
    CommonHintView* view = Open(hint);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_hintTitleTxt->text(), "提示");
    EXPECT_EQ(view->m_hintInfoTxt->text(), hint->sInfo);
    EXPECT_EQ(view->m_cancelBtn->gameObject()->activeSelf(), c.withCancel);
    // A lone confirm stands in the middle of the panel.
    EXPECT_EQ(view->m_confirmBtn->gameObject()->rectTransform()->anchoredPosition().x == 0.0f, !c.withCancel);

    const size_t from = delivered.size();
    EXPECT_EQ(engine::ui::PressPath(c.press), c.pressed);
    Drain();
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(NamesFrom(from), c.after);
    if (!c.after.empty()) {
      EXPECT_NE(FirstFrom(from, "Lobby_CloseDialog").find("\"CommonHintView\""), std::string::npos);
      EXPECT_FALSE(Showing());
    } else {
      EXPECT_TRUE(Showing());
      ASSERT_TRUE(engine::ui::PressPath(kConfirm));  // leave it closed for the next case
      Drain();
    }
  }
}

// The close a press asks for lands only at the next drain: presses before it act once, on
// either button, and the next showing acts again.
TEST_F(TipsDialogTest, OnePressActsOncePerShowing) {
  int confirms = 0, cancels = 0;
  auto hint = std::make_shared<HintInfo>("确定要离开吗？", [&] { ++confirms; }, [&] { ++cancels; });
  ASSERT_NE(Open(hint), nullptr);
  EXPECT_TRUE(engine::ui::PressPath(kConfirm));
  EXPECT_TRUE(engine::ui::PressPath(kConfirm));
  EXPECT_TRUE(engine::ui::PressPath(kCancel));
  Drain();
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(CountOf("Lobby_CloseDialog"), 2u) << "one close of the dialog and one of the health warning";

  // Shown twice without a close between: the buttons are bound once all the same.
  ASSERT_NE(Open(hint), nullptr);
  ASSERT_NE(Open(hint), nullptr);
  EXPECT_TRUE(engine::ui::PressPath(kConfirm));
  Drain();
  EXPECT_EQ(confirms, 2);
  EXPECT_FALSE(Showing());
}

TEST_F(TipsDialogTest, WithoutAModelTheTemplateTextsStayAndNoActionRuns) {
  int ran = 0;
  CommonHintView* view = Open(std::make_shared<HintInfo>("第一个问题", [&] { ++ran; }));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(engine::ui::PressPath(kConfirm));
  Drain();
  ASSERT_EQ(ran, 1);
  TipsManager::Instance()->mHintInfo = nullptr;
  Bus()->DispatchEvent(Framework::Events::Lobby_ShowGo,
                       std::make_shared<Framework::Manager::ShowViewEventArgs>(UIRootLayer::Load, "CommonHintView", "main", ""));
  engine->Step(2);
  ASSERT_TRUE(Showing());
  ASSERT_TRUE(engine::ui::PressPath(kConfirm));
  Drain();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(Showing());
}

// The pause view's exit question: the battle's tally is credited by the first confirmation only,
// and a battle without a tally is still left with the lobby bars restored.
TEST_F(TipsDialogTest, LeavingABattleCreditsItsTallyOnce) {
  auto tally = std::make_shared<Game::Scripts::Game::UIViews::DropItemInfo>();
  tally->allJadeValue = 40;
  tally->allMagicValue = 300;
  const int jade = Player()->coinJade, magic = Player()->coinMagic;
  TipsManager::Instance()->dropItemInfo = tally;
  auto exit = std::make_shared<HintInfo>("您确定要退出游戏吗？", &TipsManager::ConfirmDelayCall, &TipsManager::CancelDelayCall);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    delivered.clear();
    ASSERT_NE(Open(exit), nullptr);
    ASSERT_TRUE(engine::ui::PressPath(kConfirm));
    Drain();
    EXPECT_EQ(Player()->coinJade, jade + 40);
    EXPECT_EQ(Player()->coinMagic, magic + 300);
    EXPECT_EQ(TipsManager::Instance()->dropItemInfo, nullptr);
    for (const char* e : {"OnExitGame", "ResetTowerLevel", "Main_ShowTopAndBottom"}) EXPECT_EQ(CountOf(e), 1u) << e;
  }
  delivered.clear();
  ASSERT_NE(Open(exit), nullptr);
  ASSERT_TRUE(engine::ui::PressPath(kCancel));
  Drain();
  EXPECT_EQ(CountOf("OnResumeGame"), 1u);
  EXPECT_EQ(CountOf("OnExitGame"), 0u);
}

struct WarCase {
  const char* what;
  const char* press;
  std::vector<std::string> after;
  int levelAfter;
};

// The unfinished-battle question: continuing starts the current level with the lead at full
// life; dropping it puts the player back at the group's first level and returns to the lobby.
TEST_F(TipsDialogTest, TheUnfinishedBattleQuestionContinuesOrDropsTheGroup) {
  const WarCase cases[] = {
      {"continue", kConfirm,
       {"Lobby_CloseDialog", "Main_HideTopAndBottom", "OnStartGame", "Lobby_CloseDialog", "Lobby_CloseDialog",
        "UpRedTips_WarView"},
       10003},
      {"drop", kCancel, {"ResetTowerLevel", "Lobby_CloseDialog", "Skill_Return", "Lobby_CloseDialog"}, 10002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->SetCurrentLevelValue(10003);
    auto& lead = Player()->wizardEntity;
    lead.SetHpNow(1);
    ASSERT_NE(Open(std::make_shared<HintInfo>("您有未完成战斗，是否继续", &TipsManager::WarConfirmDelayCall,
                                              &TipsManager::WarCancelDelayCall)),
              nullptr);
    const size_t from = delivered.size();
    ASSERT_TRUE(engine::ui::PressPath(c.press));
    Drain();
    EXPECT_EQ(NamesFrom(from), c.after);
    EXPECT_EQ(Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->GetCurrentLevelValue(), c.levelAfter);
    EXPECT_FALSE(Showing());
    if (c.levelAfter == 10003) {
      EXPECT_EQ(Delivered("OnStartGame").back(), R"(OnStartGame {"Mode":0,"LevelId":10003})");
      EXPECT_EQ(lead.HpNow(), lead.hpTop);
    }
  }
}

}  // namespace
