// The school choice before a level: the recommended school's marker, the first choice only (the
// school saved at once, the level started 0.5 s later whatever the stamina), the talisman school
// refused with a tip, the tutorial's steps and hint.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "LobbyWorld.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/LeadSkillType.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/template/Template.h"
#include "engine/ui/Image.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Views/ChangeSkillView.h"
#include "tests/kit/LayoutBoxes.h"

using engine::GameObject;
using Game::Scripts::Entity::LeadSkillType;

namespace {

// Chapter 4: one level per recommended school 0 to 4 and one with an unknown value. Level 2 of
// chapter 1 has two rows: the later one's recommendation counts.
std::string ChoiceConfig() {
  auto doc = nlohmann::json::parse(lobbytest::kLobbyConfig);
  // Levels 10401 to 10406 take these values in order, so 10403 recommends 2 and 10406 the unknown
  // 7.
  const int schools[] = {0, 1, 2, 3, 4, 7};
  for (int k = 0; k < 6; ++k)
    doc["towerList"].push_back({{"towerId", 10401 + k}, {"towerType", 1}, {"section", 4}, {"sectionName", "天魔渊"},
                                {"groupTower", k + 1}, {"needVitality", 5}, {"roleSelection", schools[k]}});
  // Rows are taken by reference, so the edits land in doc. The two rows disagree, 2 against 4,
  // which lets a test tell which of them was read.
  for (auto& row : doc["towerList"]) {
    if (row["towerId"] == 10002) row["roleSelection"] = 2;
    if (row["towerId"] == 10003) row["roleSelection"] = 4;
  }
  return doc.dump();
}

// Holds one school view in a world that can be rebuilt in the middle of a test. Tests set the
// player's values, call Open, press a school, let frames pass and then read the delivered events.
class ChangeSkillTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override { Restart(); }
  // Builds the world again from nothing, so a loop can give each case an unused view. The player
  // and the copied files have to be in place before the template is instantiated, and any earlier
  // view pointer is replaced here.
  void Restart() {
    FreshWorld();
    // Without this, the event counts of one case would include those of the case before.
    delivered.clear();
    Furnish();
    // Kept in a member because LoadPlayer takes a bare pointer to the text, which thus stays valid
    // after this method returns.
    config_ = ChoiceConfig();
    LoadPlayer(10001, config_.c_str());
    for (const char* f : {"main/ui/ChangeSkillView.prefab", "main/vfx/fx_xuanliupai.prefab", "main/ui/ShouShiTipView.prefab",
                          "main/vfx/fx_yindaobtn.prefab"})
      CopyShipped(f);
    AddIcons({"head_lead_1", "head_lead_2", "head_lead_3", "head_lead_4", "bg_panel"});
    auto made = engine::Templates::InstantiatePath("assets/main/ui/ChangeSkillView", canvasRoot.get());
    ASSERT_TRUE(made.error.empty()) << made.error;
    view = made.root->GetComponent<ChangeSkillView>();
    view->SubscribeEvents();
    // The expected numbers below rest on these values: 30 stamina less a cost of 5 leaves 25, and
    // lead level 3 gives the rows 1003, 3003 and 4003. Step 100 is none of the tutorial steps the
    // tests try.
    Player()->leveId = 10001;
    Player()->needVitality = 5;
    Player()->coinPower = 30;
    Player()->lvPlayer = 3;
    Player()->YinDaoNum = 100;
  }
  // Shows the same view object each time, so a second call without Restart also tests what is
  // carried over from the show before. Events raised by the showing are drained before the test
  // goes on.
  void Open() {
    view->Init();
    view->Show();
    Frames(1);
    Drain();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  // Time is counted in whole frames at 60 a second: 0.4 s is 24 frames and 0.6 s is 36.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
  // The shown markers, in the order melee, talisman, demon servant, flying sword.
  std::string Markers() {
    // One digit for each marker, so "0100" means that only the talisman school is marked.
    std::string out;
    for (auto* m : {view->tuijian_jz.get(), view->tuijian_fz.get(), view->tuijian_yn.get(), view->tuijian_fj.get()})
      out += m->activeSelf() ? '1' : '0';
    return out;
  }
  // Null comes back only for a value outside the four schools. Press uses the result unchecked, so
  // it must be given one of the four.
  engine::Button* ButtonOf(LeadSkillType school) {
    switch (school) {
      case LeadSkillType::JinZhan: return view->JinZhan.get();
      case LeadSkillType::FuZhou: return view->FuZhou.get();
      case LeadSkillType::YaoNu: return view->YaoNu.get();
      case LeadSkillType::FeiJian: return view->FeiJian.get();
    }
    return nullptr;
  }
  // Calls the button's listeners directly, without a raycast, so neither covering objects nor the
  // picture's transparent parts play a role.
  void Press(LeadSkillType school) { ButtonOf(school)->onClick.Invoke(); }
  Game::Scripts::Entity::SkillEntity* Skills() { return Framework::DataSource::LobbyDS::Instance()->skillData(); }

  std::string config_;
  ChangeSkillView* view = nullptr;
};

TEST_F(ChangeSkillTest, TheLevelsRecommendedSchoolIsMarkedAndAnUnknownValueLeavesTheMarkers) {
  struct Case {
    int level;
    int recommended;
    const char* markers;
  } cases[] = {
      {10401, 0, "1000"}, {10402, 1, "1000"}, {10403, 2, "0100"}, {10404, 3, "0010"}, {10405, 4, "0001"},
      {10406, 7, "0001"},  // the markers of the show before stay
      {10002, 4, "0001"},  // the later row of the level counts
      {10003, 4, "0001"},
  };
  // The world is not restarted between cases. Level 10406 expects the marker that 10405 left, so
  // those two must stay next to each other in this order. Values 0 and 1 both mark melee.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Player()->leveId = c.level;
    Open();
    // The unknown 7 is still stored here; only the markers pass over it.
    EXPECT_EQ(view->roleSelection, c.recommended);
    EXPECT_EQ(Markers(), c.markers);
  }
}

TEST_F(ChangeSkillTest, ALevelWithoutARowKeepsTheMarkersAndLogsTheGap) {
  Player()->leveId = 10403;
  Open();
  ASSERT_EQ(Markers(), "0100");
  Player()->leveId = 99999;
  // The capture has to exist before Open, because the missing row is reported during the showing.
  engine::LogCapture log;
  Open();
  EXPECT_EQ(Markers(), "0100");
  // Still the 2 read from level 10403, as no row was found to replace it.
  EXPECT_EQ(view->roleSelection, 2);
  EXPECT_TRUE(log.ContainsError("99999"));
  // A choice still starts the level asked for.
  Press(LeadSkillType::YaoNu);
  Seconds(0.6f);
  Drain();
  // Comparing the whole list also proves that there was just one start. Mode is 1 here, while
  // level 10001 is started with 0 in the next test.
  EXPECT_EQ(Delivered("OnStartGame"), std::vector<std::string>{R"(OnStartGame {"Mode":1,"LevelId":99999})"});
}

TEST_F(ChangeSkillTest, EachSchoolIsSwitchedSavedAndItsLevelStartedHalfASecondLater) {
  struct Case {
    LeadSkillType school;
    int row;  // the lead's character row: level + 1000 x school
  } cases[] = {{LeadSkillType::JinZhan, 1003}, {LeadSkillType::YaoNu, 3003}, {LeadSkillType::FeiJian, 4003}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.school));
    Restart();
    // Begins with a school other than the one pressed, so the checks below can only pass if the
    // press really switched it.
    Skills()->SetCurrentLeadSkillType(c.school == LeadSkillType::JinZhan ? LeadSkillType::FeiJian : LeadSkillType::JinZhan);
    Open();
    engine::Button* pressed = ButtonOf(c.school);
    Press(c.school);
    // No frame has run since the press, so the school, the row, the size, the drawing order and
    // the saved data must all change within the click itself.
    EXPECT_EQ(Skills()->MCurrentLeadSkillType, c.school);
    EXPECT_EQ(Player()->wizardIdForLv, c.row);
    EXPECT_FLOAT_EQ(pressed->gameObject()->transform()->localScale().x, 1.2f);
    GameObject* parent = pressed->gameObject()->parent();
    EXPECT_EQ(parent->GetChild(parent->childCount() - 1), pressed->gameObject()) << "drawn over the other schools";
    EXPECT_NE(pressed->gameObject()->Find("fx_xuanliupai(Clone)"), nullptr);
    // Saved at once: the store holds the new school before the battle.
    const std::string stored = engine->Get<engine::PreferenceStore>()->GetString("PlayerMain", "");
    EXPECT_NE(stored.find("\"wizardIdForLv\":" + std::to_string(c.row)), std::string::npos) << stored;
    Drain();
    EXPECT_EQ(CountOf("RefreshMainPlayerForFight"), 1u);
    // This wait and the next enclose the delay: after 24 frames nothing may have started, and
    // after 36 the start must have come, with 0.5 s being 30 frames.
    Seconds(0.4f);
    Drain();
    EXPECT_EQ(CountOf("OnStartGame"), 0u);
    Seconds(0.2f);
    Drain();
    EXPECT_EQ(Delivered("OnStartGame"), std::vector<std::string>{R"(OnStartGame {"Mode":0,"LevelId":10001})"});
    EXPECT_EQ(Delivered("Lobby_CloseDialog"),
              std::vector<std::string>{R"(Lobby_CloseDialog {"IsDispose":false,"Layer":4,"UIName":"ChangeSkillView"})"});
    // The cost of 5 is taken from 30 once.
    EXPECT_EQ(Player()->coinPower, 25);
    // The effect ends itself.
    Seconds(1.0f);
    EXPECT_EQ(pressed->gameObject()->Find("fx_xuanliupai(Clone)"), nullptr);
    // Shown again, the buttons are back at their size and a choice is open again.
    Open();
    EXPECT_FLOAT_EQ(pressed->gameObject()->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(view->CanStartGame);
  }
}

TEST_F(ChangeSkillTest, OnlyTheFirstChoiceCountsAndOneBattleIsAsked) {
  Open();
  Press(LeadSkillType::JinZhan);
  Seconds(0.2f);
  // These two presses fall inside the first choice's delay, while its start is still pending.
  Press(LeadSkillType::FeiJian);
  Press(LeadSkillType::YaoNu);
  // A start wrongly scheduled by the presses at 0.2 s would come at about 0.7 s, so the wait runs
  // to 1.2 s to catch it.
  Seconds(1.0f);
  Drain();
  EXPECT_EQ(Skills()->MCurrentLeadSkillType, LeadSkillType::JinZhan);
  EXPECT_EQ(CountOf("OnStartGame"), 1u);
  // An ignored press must not enlarge its button either.
  EXPECT_FLOAT_EQ(view->FeiJian->gameObject()->transform()->localScale().x, 1.0f);
}

TEST_F(ChangeSkillTest, TheTalismanSchoolIsRefusedWithATipAndAChoiceStaysOpen) {
  // Neither the refused school nor melee, so an unchanged value shows that the refusal left the
  // choice alone.
  Skills()->SetCurrentLeadSkillType(LeadSkillType::YaoNu);
  Open();
  Press(LeadSkillType::FuZhou);
  // Twice the usual delay, so that finding no start afterwards means something.
  Seconds(1.0f);
  Drain();
  // An assertion rather than an expectation, because the next line reads element 0.
  ASSERT_EQ(CountOf("Lobby_SystemTips"), 1u);
  EXPECT_NE(Delivered("Lobby_SystemTips")[0].find("暂未开放，敬请期待"), std::string::npos);
  EXPECT_EQ(Skills()->MCurrentLeadSkillType, LeadSkillType::YaoNu);
  EXPECT_EQ(CountOf("OnStartGame"), 0u);
  EXPECT_TRUE(view->CanStartGame);
  Press(LeadSkillType::FeiJian);
  Seconds(0.6f);
  Drain();
  EXPECT_EQ(CountOf("OnStartGame"), 1u);
}

// Melee moves step 1 to 2 and step 10 to 11, but leaves 5 alone; the other schools leave 1 and 10
// as they are.
TEST_F(ChangeSkillTest, TheTutorialStepsMoveOnlyForMelee) {
  struct Case {
    LeadSkillType school;
    int before, after;
  } cases[] = {
      {LeadSkillType::JinZhan, 1, 2}, {LeadSkillType::JinZhan, 10, 11}, {LeadSkillType::JinZhan, 5, 5},
      {LeadSkillType::FuZhou, 1, 1},  {LeadSkillType::FuZhou, 10, 10},  {LeadSkillType::YaoNu, 1, 1},
      {LeadSkillType::YaoNu, 10, 10}, {LeadSkillType::FeiJian, 1, 1},   {LeadSkillType::FeiJian, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.school)) + " at step " + std::to_string(c.before));
    // A choice uses up the view's one start, so each case needs a new world.
    Restart();
    Player()->YinDaoNum = c.before;
    Open();
    Press(c.school);
    EXPECT_EQ(Player()->YinDaoNum, c.after);
    if (c.after != c.before) {
      EXPECT_NE(engine->Get<engine::PreferenceStore>()->GetString("PlayerMain", "").find(
                    "\"YinDaoNum\":" + std::to_string(c.after)),
                std::string::npos)
          << "saved with the school";
    }
  }
}

TEST_F(ChangeSkillTest, TheFirstStepPointsAtMeleeWithTheExplanation) {
  // The overlay has to be there before the view opens, since the checks below look for the hint
  // that opening puts into it.
  auto overlay = engine::Templates::InstantiatePath("assets/main/ui/ShouShiTipView", canvasRoot.get());
  ASSERT_TRUE(overlay.error.empty()) << overlay.error;
  Frames(1);
  ASSERT_NE(ShouShiTip::Instance(), nullptr);
  Player()->YinDaoNum = 1;
  Open();
  auto* tip = ShouShiTip::Instance();
  EXPECT_TRUE(tip->tips->activeSelf());
  EXPECT_EQ(tip->tip_text->text(), ChangeSkillView::kHintText);
  EXPECT_NE(tip->copy(), nullptr) << "a copy of the melee button stands over the dimming";
}

// With a cost of 5, a stamina of 4 stays 4 and a stamina of 5 drops to 0. The charge is all or
// nothing and never holds back the start.
TEST_F(ChangeSkillTest, AChoiceWithoutStaminaStartsTheLevelAndChargesNothing) {
  struct Case {
    int stamina, after;
  } cases[] = {{0, 0}, {4, 4}, {5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamina);
    Restart();
    Player()->coinPower = c.stamina;
    Open();
    Press(LeadSkillType::JinZhan);
    Seconds(0.6f);
    Drain();
    EXPECT_EQ(CountOf("OnStartGame"), 1u);
    EXPECT_EQ(CountOf("Lobby_SystemTips"), 0u) << "no refusal";
    EXPECT_EQ(Player()->coinPower, c.after);
  }
}

// Checks the threshold set on each image; no touch is sent through the raycast here.
TEST_F(ChangeSkillTest, TheButtonsTakeTouchesOnlyWhereTheirPictureIsOpaque) {
  Open();
  for (auto* b : {view->JinZhan.get(), view->FuZhou.get(), view->YaoNu.get(), view->FeiJian.get()}) {
    auto* image = b->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold, 0.5f);
  }
}

TEST_F(ChangeSkillTest, NoTextRunsOverAnother) {
  Open();
  // The true flag asks for the screen's height to be kept as well as its width.
  layoutkit::ExpectTextsApart(view->gameObject(), true);
}

}  // namespace
