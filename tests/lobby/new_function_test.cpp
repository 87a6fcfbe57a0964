// The new-feature notice: its flags move 0 -> 1 -> 2 -> 3, the close finishes the features on show
// in its own order and flies the icon to the feature's button, and shows and closes with nothing
// to do leave no view behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>

#include "battle/Manager/GameModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/Template.h"
#include "lobby/Tutorial/NewFunctionView.h"
#include "LobbyWorld.h"

using engine::GameObject;

namespace {

// Every feature of the notice opens at player level 5 or at once.
std::string NoticeConfig() {
  auto doc = nlohmann::json::parse(lobbytest::kLobbyConfig);
  for (auto& rule : doc["coefList"])
    if (rule["coefId"] == "Function_Shop") rule = {{"coefId", "Function_Shop"}, {"param1", 0}, {"param2", 1}};  // the chests too
  for (const char* rule : {"Function_Forge", "Function_Refine", "Function_Clear", "Function_LoginGame", "Function_Missions"})
    doc["coefList"].push_back({{"coefId", rule}, {"param1", 0}, {"param2", 1}});
  return doc.dump();
}

class NewFunctionTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override {
    config_ = NoticeConfig();
    LoadPlayer(10001, config_.c_str());
    Player()->lvPlayer = 5;
    CopyShipped("main/ui/NewFunction.prefab");
    AddIcons({"baoxing", "juese", "qianghua", "jinglian", "qiandao", "renwu"});
    auto made = engine::Templates::InstantiatePath("assets/main/ui/NewFunction", canvasRoot.get());
    ASSERT_TRUE(made.error.empty()) << made.error;
    view = made.root->GetComponent<NewFunctionView>();
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
  engine::PreferenceStore* Prefs() { return engine->Get<engine::PreferenceStore>(); }
  int Flag(const char* key) { return Prefs()->GetInt(key, 0); }
  void Open() {
    view->Init();
    view->SubscribeEvents();
    view->Show();
  }
  std::string Name() { return view->newTxt->text(); }
  size_t Closes() { return Delivered(R"(Lobby_CloseDialog {"IsDispose":false,"Layer":4,"UIName":"NewFunction"})").size(); }

  std::string config_;
  NewFunctionView* view = nullptr;
};

TEST_F(NewFunctionTest, AFeatureIsMarkedShownAndAnnouncedOnceEach) {
  Prefs()->SetInt("usebx", 3);  // the chests were announced before
  Prefs()->SetInt("usejs", 1);  // marked pending by the battle coordinator
  Open();
  EXPECT_EQ(Flag("usejs"), 2);
  EXPECT_EQ(Name(), "角色");
  EXPECT_EQ(view->newIcon->sprite(), "juese");
  EXPECT_TRUE(view->functionBg->activeSelf());
  view->CloseView();
  EXPECT_EQ(Flag("usejs"), 3);
  EXPECT_FALSE(view->functionBg->activeSelf()) << "the panel hides for the flight";
  // Shown again with nothing pending: the old icon and name stay and no flag moves.
  Seconds(1.3f);
  Open();
  EXPECT_EQ(Name(), "角色");
  EXPECT_EQ(Flag("usejs"), 3);
  EXPECT_EQ(Flag("usebx"), 3);
}

TEST_F(NewFunctionTest, APendingFeatureWhoseTestFailsAgainKeepsItsMark) {
  Player()->lvPlayer = 1;  // the character page is closed again
  Prefs()->SetInt("usejs", 1);
  Prefs()->SetInt("useqd", 1);
  Open();
  EXPECT_EQ(Flag("usejs"), 1);
  EXPECT_EQ(Flag("useqd"), 2);
  EXPECT_EQ(Name(), "签到");
}

TEST_F(NewFunctionTest, TwoOnShowCloseInTheCloseOrderOneAtATime) {
  // Enhancement comes before refining in the table, refining before it in the close order.
  Prefs()->SetInt("useqh", 1);
  Prefs()->SetInt("usejl", 1);
  Open();
  Open();  // a second show while open puts the next one on show too
  EXPECT_EQ(Flag("useqh"), 2);
  EXPECT_EQ(Flag("usejl"), 2);
  EXPECT_EQ(Name(), "精炼");
  view->CloseView();
  EXPECT_EQ(Flag("usejl"), 3);
  EXPECT_EQ(Flag("useqh"), 2);
  Seconds(1.3f);
  Drain();
  EXPECT_EQ(Closes(), 1u);
  view->CloseView();
  EXPECT_EQ(Flag("useqh"), 3);
}

TEST_F(NewFunctionTest, ACloseWithNothingOnShowClosesTheView) {
  Open();
  delivered.clear();
  view->CloseView();
  Drain();
  EXPECT_EQ(Closes(), 1u) << "no invisible view is left open on the Load layer";
  EXPECT_EQ(view->flyingCopy(), nullptr);
}

TEST_F(NewFunctionTest, TheIconFliesToItsButtonThenShrinksAndTheNoticeCloses) {
  const engine::Vector3 tabs[5] = {{10, 20, 0}, {110, 20, 0}, {210, 20, 0}, {310, 20, 0}, {410, 20, 0}};
  struct Case {
    const char* flag;
    bool recorded;                      // the player record holds the position
    std::optional<engine::Vector3> at;  // where the copy arrives; none: it shrinks in place
    bool yinDao;
  } cases[] = {
      {"usejs", true, tabs[1], true},
      {"useqh", true, tabs[1], true},
      {"usebx", true, tabs[4], false},
      {"useqd", true, engine::Vector3{-200, 500, 0}, false},
      {"userw", true, engine::Vector3{200, 500, 0}, false},
      {"useqd", false, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + (c.recorded ? "" : ", not recorded"));
    Player()->vct_list.clear();
    Player()->vct_signIn = Player()->vct_quest = {0, 0, 0};
    if (c.recorded) {
      Player()->vct_list.assign(std::begin(tabs), std::end(tabs));
      Player()->vct_signIn = {-200, 500, 0};
      Player()->vct_quest = {200, 500, 0};
    }
    Prefs()->SetInt(c.flag, 1);
    Open();
    delivered.clear();
    const engine::Vector3 from = view->newIcon->gameObject()->transform()->position();
    view->CloseView();
    GameObject* copy = view->flyingCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform()->position().x, from.x, 0.5f) << "it leaves from the icon";
    // Frame by frame: when "YinDao" and the close come, and where the copy is on arrival.
    const float arrive = c.at ? NewFunctionView::kFlightSeconds : 0.0f;
    float yinDaoAt = -1, closeAt = -1;
    std::optional<engine::Vector3> landed;
    for (int f = 1; f <= 120; ++f) {
      engine->Frame();
      Drain();
      const float t = f / 60.0f;
      if (yinDaoAt < 0 && CountOf("YinDao") > 0) yinDaoAt = t;
      if (closeAt < 0 && Closes() > 0) closeAt = t;
      if (!landed && view->flyingCopy() && t >= arrive + 1.0f / 60.0f) landed = view->flyingCopy()->transform()->position();
    }
    if (c.at) {
      ASSERT_TRUE(landed.has_value());
      EXPECT_NEAR(landed->x, c.at->x, 0.5f);
      EXPECT_NEAR(landed->y, c.at->y, 0.5f);
    }
    if (c.yinDao) {
      EXPECT_NEAR(yinDaoAt, arrive, 3.0f / 60.0f);
    } else {
      EXPECT_LT(yinDaoAt, 0.0f);
    }
    EXPECT_NEAR(closeAt, arrive + NewFunctionView::kShrinkSeconds, 3.0f / 60.0f);
    EXPECT_EQ(Closes(), 1u);
    EXPECT_EQ(view->flyingCopy(), nullptr) << "the copy is gone";
    EXPECT_EQ(Flag(c.flag), 3);
    Prefs()->SetInt(c.flag, 0);
  }
}

}  // namespace
