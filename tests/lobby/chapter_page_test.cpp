// The chapter page's goal card, tweens and effects on its shipped template, and the tutorial's
// pointer overlay with the hints the lobby shows on it: the goal card's, the bottom bar's tabs and
// return button, and the third level's start button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "battle/Events.h"
#include "data/Entity/FunctionOpenEntity.h"
#include "data/Entity/MainQuestEntity.h"
#include "data/Events.h"
#include "lobby/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiSystem.h"
#include "engine/input/InputQueue.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/Manager/EventManager.h"
#include "framework/Widgets/ScrollRectBase.h"
#include "lobby/Tutorial/HollowOutMask.h"
#include "lobby/Tutorial/ShouShiTip.h"
#include "lobby/Tutorial/YinDaoManager.h"
#include "lobby/Views/MainBottomView.h"
#include "lobby/Views/WarView.h"
#include "LobbyWorld.h"

using engine::GameObject;

namespace {

// A chapter of twelve levels besides the lobby's usual rows, and goals of the kinds the card meets.
std::string ChapterConfig() {
  // The shared rows stay in the document and the chapter is appended to them, so tests that use
  // levels such as 10001 to 10004 run on this same configuration.
  auto doc = nlohmann::json::parse(lobbytest::kLobbyConfig);
  // Ids run from 10201 to 10212, and each level costs as much vitality as its place in the
  // chapter. Level 10202 therefore costs 2, which the drag test relies on when it expects 20 to
  // fall to 18.
  for (int k = 1; k <= 12; ++k)
    doc["towerList"].push_back({{"towerId", 10200 + k}, {"towerType", 1}, {"section", 3}, {"sectionName", "万剑峰"},
                                {"groupTower", k}, {"needVitality", k}});
  return doc.dump();
}

// Fixture that builds the page and the overlay from their shipped prefabs in a lobby world. A test
// sets the player's data first, then calls Page() or Overlay(), and from there moves time with
// Frames or Seconds and delivers queued events with Drain.
class ChapterPageTest : public lobbytest::LobbyWorldTest {
 protected:
  void SetUp() override {
    // Set before LoadPlayer, which reads its text, and kept as a member because the restart test
    // loads the player again with the same configuration for each of its cases.
    config_ = ChapterConfig();
    LoadPlayer(0, config_.c_str());
    // Shipped can only instantiate what has been copied in here. A test that needs another prefab,
    // as the bottom bar's does, copies it itself before asking for it.
    for (const char* f : {"main/ui/Main_WarView.prefab", "main/ui/ShouShiTipView.prefab", "main/vfx/fx_mainwar.prefab",
                          "main/vfx/fx_mytarget.prefab", "main/vfx/fx_yindaobtn.prefab"})
      CopyShipped(f);
  }
  // A failed load is reported with the template's error but does not stop the test, because the
  // check is an EXPECT. The callers use the returned root straight away, so the reported error is
  // the first thing to read when a test crashes here.
  GameObject* Shipped(const std::string& name) {
    auto made = engine::Templates::InstantiatePath("assets/main/ui/" + name, canvasRoot.get());
    EXPECT_TRUE(made.error.empty()) << made.error;
    return made.root;
  }
  // Opens the page in a fixed order: set up, subscribe, show, then one frame and one delivery of
  // events. Tests that need the opening from its first instant call Init again, since a frame of
  // it has already passed on return.
  WarView* Page() {
    auto* page = Shipped("Main_WarView")->GetComponent<WarView>();
    page->Init();
    page->SubscribeEvents();
    page->Show();
    Frames(1);
    Drain();
    return page;
  }
  // The overlay is fetched through its static instance, one frame after its template is made, and
  // not from the root that Shipped returns. It can thus be null, which is why the first overlay
  // test asserts it.
  ShouShiTip* Overlay() {
    Shipped("ShouShiTipView");
    Frames(1);
    return ShouShiTip::Instance();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame();
  }
  // Turns seconds into whole frames at 60 a second, rounded up, with one frame to spare so that a
  // timer ending exactly at the limit has fired. For example, 1.5 s is 90 frames plus one, so 91
  // run.
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f)) + 1); }
  Game::Scripts::Entity::MainQuestEntity* Quests() { return Framework::DataSource::LobbyDS::Instance()->mainQuest(); }
  // Replaces the whole goal list with a single goal and sends no event, so the page has to be
  // refreshed afterwards by an event, MyTargetInfo or Init. The reward is an item id followed by
  // its amount: {1003, 120} shows as the picture item_1003 and the number 120.
  void Goal(int finish, int target, std::vector<int> reward = {1001, 50}) {
    Framework::DataConfig::CsvQuest g;
    g.questId = 401;
    g.Type = 4;
    g.Name = "主线闯关";
    g.Finish = finish;
    g.FinshNum = target;
    g.FinshNum2 = 1;
    g.Reward = std::move(reward);
    Quests()->myTargetList = {g};
  }
  std::string TextAt(WarView* page, const char* path) {
    return page->gameObject()->Find(path)->GetComponent<engine::Text>()->text();
  }
  // Counts the card's direct children by name instead of looking for one, because a lookup could
  // not tell a single effect from two stacked ones. Each comparison adds 0 or 1.
  int FxCount(WarView* page) {
    int n = 0;
    GameObject* card = page->mytargetBtn->gameObject();
    for (size_t i = 0; i < card->childCount(); ++i) n += card->GetChild(i)->name() == WarView::kTargetFxName;
    return n;
  }
  std::string config_;
};

// The cases share one page and build on each other, so their order matters. The effect must appear
// at the target, stay single through two more refreshes, and be gone once the count drops back to
// 4.
TEST_F(ChapterPageTest, TheGoalCardShowsProgressRewardAndOneEffectOnceReached) {
  auto* page = Page();
  struct Case {
    const char* name;
    int cleared;  // main-line groups counted (goal 427)
    const char* progress;
    int effects;
  } cases[] = {
      {"under way", 3, "3/10", 0},
      {"reached", 10, "10/10", 1},
      {"past the target", 12, "10/10", 1},
      {"refreshed again", 12, "10/10", 1},
      {"back under the target", 4, "4/10", 0},
  };
  // With a target of 10, a count of 12 still reads 10/10: the shown progress is capped at the
  // target, while the effect depends on having reached it.
  Goal(427, 10, {1003, 120});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count changes before the event goes out, because the refresh that the event sets off
    // reads it.
    Quests()->zhuxianNum = c.cleared;
    Bus()->DispatchEvent(Framework::Events::MyTargetUp);
    Drain();
    page->MyTargetInfo();  // a second refresh in the same frame adds no second effect
    Frames(1);
    EXPECT_EQ(TextAt(page, "MyTarget/Name"), "主线闯关");
    EXPECT_EQ(TextAt(page, "MyTarget/Progress"), c.progress);
    EXPECT_EQ(TextAt(page, "MyTarget/RewardNum"), "120");
    EXPECT_EQ(page->rewardIcon->sprite(), "item_1003");
    EXPECT_EQ(FxCount(page), c.effects);
    // The effect is looked up only where one is expected, since in the other cases there is no
    // object to read the child from.
    if (c.effects) {
      GameObject* fx = page->mytargetBtn->gameObject()->Find(WarView::kTargetFxName);
      EXPECT_FALSE(fx->Find(WarView::kTargetFxHiddenChild)->activeSelf()) << "the designated child is switched off";
    }
  }
  // With no goal left the card keeps its place and falls back to a closing text, a full 1/1 and an
  // empty reward number, instead of keeping the last goal's values.
  Quests()->myTargetList.clear();
  page->MyTargetInfo();
  EXPECT_EQ(TextAt(page, "MyTarget/Name"), "目标全部完成");
  EXPECT_EQ(TextAt(page, "MyTarget/Progress"), "1/1");
  EXPECT_EQ(TextAt(page, "MyTarget/RewardNum"), "");
}

// One press has three outcomes: an unreached main-line goal (406) starts the level, another
// unreached goal (400) sends the player to its screen, and a reached goal opens the pop-up. The
// tutorial step may move along with the first and the last.
TEST_F(ChapterPageTest, PressingTheGoalCardStartsTheLevelRoutesOrOpensTheGoal) {
  auto* page = Page();
  struct Case {
    const char* name;
    int finish, target, step;
    const char* event;  // the event the press ends in
    int stepAfter;
  } cases[] = {
      {"a main-line goal under way starts the level", 406, 5, 3, "OnStartGame", 3},
      {"the same at tutorial step 10 moves it to 11 first", 406, 5, 10, "OnStartGame", 11},
      {"another goal under way routes to its screen", 400, 5, 3, "Go_Player", 3},
      {"a reached goal opens the goal pop-up", 400, 1, 3, "Lobby_ShowGo", 3},
      {"the tutorial's card step moves on", 400, 1, 8, "Lobby_ShowGo", 9},
  };
  // Kind 400 appears with a target of 5 for a goal under way and with 1 for a reached one, so it
  // is the target alone that turns the same press from routing into opening the pop-up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Goal(c.finish, c.target);
    Player()->YinDaoNum = c.step;
    // Refilled for every case, because starting a level spends vitality and an earlier case would
    // otherwise leave less for a later one.
    Player()->coinPower = 20;
    // Goal has only swapped the list, so Init runs again to bring the page in line with the new
    // goal and step before the press.
    page->Init();
    delivered.clear();
    ASSERT_TRUE(page->mytargetBtn->Press());
    Drain();
    EXPECT_EQ(CountOf(c.event), 1u);
    // Lobby_ShowGo carries the name of the view to open, so counting the event is not enough: the
    // last one must name the goal pop-up.
    if (std::string(c.event) == "Lobby_ShowGo") {
      EXPECT_NE(Delivered("Lobby_ShowGo").back().find("\"MyTargetView\""), std::string::npos);
    }
    EXPECT_EQ(Player()->YinDaoNum, c.stepAfter);
  }
}

TEST_F(ChapterPageTest, TheQuestDotReadsEachQuestsProgressAfreshAndSkipsClaimedOnes) {
  // Opened before the page is made, so that a missing dot can only come from the quests' own state
  // and not from a closed function.
  Framework::DataSource::LobbyDS::Instance()->functionOpenEntity()->Function_Missions = true;
  auto* page = Page();
  // Builds a quest whose CanGetAward flag contradicts its real state. An unclaimed quest carries 0
  // even when it is reached, and a claimed one carries 1, so a dot that trusted the flag would
  // fail in both directions.
  auto quest = [](int id, int finish, int target, int claimed) {
    Framework::DataConfig::CsvQuest row;
    row.questId = id;
    row.Finish = finish;
    row.FinshNum = target;
    Game::Scripts::Entity::QuestInfo q(row);
    q.IsGetAward = claimed;
    q.CanGetAward = claimed;  // a flag left from an earlier pass
    return q;
  };
  struct Case {
    const char* name;
    int groupsToday;    // daily quest 8 wants 2
    int questsClaimed;  // achievement 301 wants 3
    int achievementClaimed;
    bool dot;
  } cases[] = {
      {"nothing reached", 1, 2, 0, false},
      {"only the achievement reached", 0, 3, 0, true},
      {"the achievement reached but claimed", 0, 3, 1, false},
      {"the daily quest reached", 2, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists are rebuilt for each case, so nothing computed for an earlier one carries over.
    // In the second case the daily quest stands at 0 of 2 and the achievement at 3 of 3, and that
    // one unclaimed reward is enough to light the dot.
    Quests()->mDailyQuestList = {quest(1, 8, 2, 0)};
    Quests()->mAchievementList = {quest(2, 301, 3, c.achievementClaimed)};
    Quests()->mZhuXianDayTime = c.groupsToday;
    Quests()->maxFinishQuestNums = c.questsClaimed;
    Bus()->DispatchEvent(Framework::Events::UpRedTips_WarView);
    Drain();
    EXPECT_EQ(page->m_questRedTip->gameObject()->activeSelf(), c.dot);
  }
}

TEST_F(ChapterPageTest, ShowingThePagePopsItsButtonsInAndFadesTheCarouselIn) {
  auto* page = Page();
  // Restarts the opening so that its first frame can be seen: buttons at scale 0 and the carousel
  // almost transparent.
  page->Init();
  Frames(1);
  auto scaleOf = [&](const char* path) { return page->gameObject()->Find(path)->transform()->localScale().x; };
  auto* group = page->m_scrollRect->gameObject()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(scaleOf("SignIn"), 0.0f);
  EXPECT_FLOAT_EQ(scaleOf("Quest"), 0.0f);
  EXPECT_NEAR(group->alpha, 0.01f, 1e-4f);
  // By 0.45 s the buttons are at full size, while the fade, which starts at 0.4 s, has only just
  // begun. The two checks together show that the carousel follows the buttons.
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(scaleOf("SignIn"), 1.0f);
  EXPECT_FLOAT_EQ(scaleOf("Quest"), 1.0f);
  EXPECT_LT(group->alpha, 1.0f) << "the fade waits 0.4 s";
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // The ambient effect is made once, however often the page is shown.
  page->Init();
  Frames(1);
  // Init has run three times by now, once in Page() and twice in this test, so an effect made at
  // each showing would leave three children here.
  EXPECT_EQ(page->m_mainwar->childCount(), 1u);
  EXPECT_EQ(page->m_mainwar->GetChild(0)->name(), "fx_mainwar(Clone)");
}

TEST_F(ChapterPageTest, TheCarouselPagesThroughTheChapterAndRestsOnTheCurrentLevel) {
  struct Case {
    int progress;
    size_t cells;
    const char* label;
    const char* picture;  // of the current level's cell
  } cases[] = {
      {10201, 1, "1/12", "tower_2"},  // one page: nothing to scroll, nothing divided by zero
      {10212, 12, "12/12", "tower_3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    // The progress is written to the store first and the level manager initialised afterwards to
    // take it up. Both must come before Page(), which builds its cells from that progress.
    engine->Get<engine::PreferenceStore>()->SetInt("local_save_game_level", c.progress);
    Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
    auto* page = Page();
    Seconds(1.5f);
    // Only levels up to the current one get a cell, yet the label counts the whole chapter: at
    // 10201 there is one cell and the label still reads 1/12.
    ASSERT_EQ(page->levels().size(), c.cells);
    EXPECT_EQ(TextAt(page, "Level"), c.label);
    ScrollRectBase* pager = page->m_scrollRect.get();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->Whole_Count, static_cast<int>(c.cells));
    const float x = pager->content->rectTransform()->anchoredPosition().x;
    ASSERT_TRUE(std::isfinite(x));
    // Pages are 560 wide and the content moves left, so its x is negative. With twelve cells the
    // last one rests at 11 * 560 = 6160, and with a single cell the content stays at 0.
    EXPECT_NEAR(-x, static_cast<float>(c.cells - 1) * 560.0f, 3.0f) << "the current level's page is shown";
    // Cells are named from zero, so the current level is Item_ followed by the cell count minus
    // one.
    GameObject* cell = pager->content->Find("Item_" + std::to_string(c.cells - 1));
    ASSERT_NE(cell, nullptr) << "the list's cells follow the pager";
    EXPECT_EQ(cell->GetComponent<ChangeLevelItemView>()->customsimg->sprite(), c.picture);
    // The page is destroyed and a frame run before the next case, which builds its own page from a
    // different progress.
    engine::Destroy(page->gameObject());
    Frames(1);
  }
}

TEST_F(ChapterPageTest, DraggingTheCarouselSelectsTheLevelItSettlesOnAndItsStartReplaysIt) {
  // Progress 10203 gives three cells and the page opens on the last of them, index 2, so there is
  // a page to go back to.
  engine->Get<engine::PreferenceStore>()->SetInt("local_save_game_level", 10203);
  Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
  auto* page = Page();
  Seconds(1.5f);
  ASSERT_EQ(page->levels().size(), 3u);
  auto& input = engine->GetOrAdd<engine::InputQueue>();
  // A slow drag of about half a page to the right, on the carousel beside the picture.
  engine::Vector2 at = engine::ui::ScreenCenter(page->m_scrollRect->gameObject()->rectTransform()) + engine::Vector2(-150, 100);
  input.PushPointerDown(at.x, at.y);
  engine->Frame();
  // Sixty moves of 5 make 300 in all, just over half of a 560 wide page, so the carousel settles
  // one page back. One frame per move spreads the drag over about a second, which keeps it slow.
  for (int i = 0; i < 60; ++i) {
    at.x += 5;
    input.PushPointerMove(at.x, at.y);
    engine->Frame();
  }
  input.PushPointerUp(at.x, at.y);
  engine->Frame();
  Seconds(1.0f);
  // onId counts from zero while the label counts from one, so index 1 is shown as 2/12. The
  // selection is also written to the player, as level 10202 with its cost of 2.
  EXPECT_EQ(page->onId(), 1);
  EXPECT_EQ(TextAt(page, "Level"), "2/12");
  EXPECT_EQ(Player()->leveId, 10202);
  EXPECT_EQ(Player()->needVitality, 2);
  const float x = page->m_scrollRect->content->rectTransform()->anchoredPosition().x;
  EXPECT_NEAR(-x, 560.0f, 3.0f) << "the carousel rests on the second page";
  Player()->coinPower = 20;
  delivered.clear();
  // The cell's own button is pressed, at index 1. It must start the level that was dragged to, not
  // the furthest one reached, and take that level's 2 from the 20.
  ASSERT_TRUE(page->m_scrollRect->content->Find("Item_1/Start")->GetComponent<engine::Button>()->Press());
  Drain();
  ASSERT_EQ(CountOf("OnStartGame"), 1u);
  EXPECT_EQ(Delivered("OnStartGame")[0], R"(OnStartGame {"Mode":1,"LevelId":10202})");
  EXPECT_EQ(Player()->coinPower, 18);
}

// Adds a plain counted button for the overlay to point at, so that forwarding can be tested apart
// from the page's own controls.
class TutorialTest : public ChapterPageTest {
 protected:
  // A real button whose presses are counted, on the canvas.
  engine::Button* Target(int* presses) {
    auto made = engine::Templates::Instantiate(
        std::make_shared<const nlohmann::json>(nlohmann::json{
            {"name", "Target"},
            {"layer", "UI"},
            {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"pos", {100, -200}}, {"size", {120, 60}}}},
            {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}),
        "Target", canvasRoot.get());
    auto* b = made.root->GetComponent<engine::Button>();
    // The listener keeps only the pointer, so the counter must live as long as the button can be
    // pressed. The caller destroys the button at the end of the case, while its counter is still
    // in scope.
    b->onClick.AddListener(b, [presses] { ++*presses; });
    return b;
  }
  GameObject* Hand(ShouShiTip* tip) { return tip->shouShi->gameObject(); }
};

// A copy made with a count of 4 forwards four of five taps. A count of 0 still forwards one, and
// in that case the hand goes away as well.
TEST_F(TutorialTest, ACopyForwardsItsPressesUntilItsCountIsSpent) {
  auto* tip = Overlay();
  ASSERT_NE(tip, nullptr);
  struct Case {
    int num;
    int presses;        // taps on the copy
    int forwarded;  // presses the real button receives
    bool handShown; // the hand still up at the end
  } cases[] = {{4, 5, 4, true}, {0, 2, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.num);
    int real = 0;
    engine::Button* target = Target(&real);
    tip->ShowShouShi({0, 0}, {0, 0, 0}, {0, 0, 0}, "", target, {150, -20, 0}, c.num);
    Frames(1);
    ASSERT_NE(tip->copy(), nullptr);
    EXPECT_FALSE(tip->acceptsPress()) << "not while the hand travels";
    tip->copy()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(real, 0) << "a press during the hand's travel is not forwarded";
    Seconds(ShouShiTip::kHandTravel);
    // The hand rests beside the target, in the overlay's space.
    const auto handAt = Hand(tip)->transform()->localPosition();
    // The target and the overlay have different parents, so the target's world position is brought
    // into the overlay's space before the offset of 150 and -20 is compared.
    const auto targetAt = tip->gameObject()->transform()->InverseTransformPoint(target->gameObject()->transform()->position());
    EXPECT_NEAR(handAt.x, targetAt.x + 150, 0.5f);
    EXPECT_NEAR(handAt.y, targetAt.y - 20, 0.5f);
    for (int i = 0; i < c.presses; ++i)
      if (GameObject* copy = tip->copy()) copy->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(real, c.forwarded);
    EXPECT_EQ(tip->copy(), nullptr) << "the copy goes with the last forwarded press";
    EXPECT_EQ(Hand(tip)->activeSelf(), c.handShown);
    // The dimming goes with the copy: nothing is left to catch every touch.
    EXPECT_FALSE(tip->zheZhao->activeSelf());
    // The point is the middle of the 720x1280 screen. The dimming must not only look switched off
    // but also no longer be what a touch there reaches.
    EXPECT_NE(engine::UiSystem::Find()->Raycast({360, 640}), tip->zheZhao.get());
    // Closing the overlay and destroying the target keeps a hand or button of this case from being
    // found in the next one.
    tip->CloseView();
    engine::Destroy(target->gameObject());
    Frames(1);
  }
}

// Most rows follow one path: the step is set, the YinDao event makes the bar point at a control,
// and pressing the copy moves the step on by one. Step 20 is the counterexample, for which the bar
// shows no hint.
TEST_F(TutorialTest, TheBottomBarsHintsCopyTheirTabAndAPressedTabCopyMovesTheStepOn) {
  auto* tip = Overlay();
  CopyShipped("main/ui/MainBottomView.prefab");
  auto* bar = Shipped("MainBottomView")->GetComponent<MainBottomView>();
  bar->Init();
  bar->SubscribeEvents();
  bar->Show();
  Frames(1);
  struct Case {
    int step;
    const char* copied;  // the control the copy is made of, "" none
    const char* bubble;  // "" none
    int stepAfter;       // once the copy is pressed
  } cases[] = {
      {13, "Tab1", "等级可以提升啦！", 14},
      {15, "Tab2", "又有奖励可以领取了！", 16},
      {19, "Tab2", "", 20},
      {34, "Tab2", "", 35},
      {29, "Btn", "", 29},
      {20, "", "", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // Some cases end with their copy still up, because only tab copies are pressed below. Without
    // this the copy made at step 29 would still show its hand at step 20, where none may be up.
    tip->CloseView();
    Player()->YinDaoNum = c.step;
    Bus()->DispatchEvent(Framework::Events::YinDao);
    Drain();
    Seconds(ShouShiTip::kHandTravel);
    if (!*c.copied) {
      EXPECT_FALSE(Hand(tip)->activeSelf());
      continue;
    }
    ASSERT_NE(tip->copy(), nullptr);
    EXPECT_EQ(tip->copy()->name(), c.copied);
    // The copy covers its target's rectangle on screen, whatever anchors the target had.
    GameObject* real = bar->gameObject()->Find(std::string(c.copied) == "Btn" ? "Return/Btn" : std::string("Tabs/") + c.copied);
    ASSERT_NE(real, nullptr);
    engine::Vector3 want[4], got[4];
    real->rectTransform()->GetWorldCorners(want);
    tip->copy()->rectTransform()->GetWorldCorners(got);
    // Corners 0 and 2 lie opposite each other, which is enough to fix the position and size of an
    // upright rectangle.
    for (int k : {0, 2}) {
      EXPECT_NEAR(got[k].x, want[k].x, 0.5f);
      EXPECT_NEAR(got[k].y, want[k].y, 0.5f);
    }
    EXPECT_EQ(tip->tips->activeSelf(), *c.bubble != '\0');
    if (*c.bubble) {
      EXPECT_EQ(tip->tip_text->text(), c.bubble);
    }
    // Only a copy with a Toggle is pressed. For any other the case ends with the position and
    // bubble checks, and its stepAfter is not compared.
    if (auto* t = tip->copy()->GetComponent<engine::Toggle>()) {
      EXPECT_EQ(t->group(), nullptr) << "the copy leaves the tabs' group";
      delivered.clear();
      // The value is flipped, not set to true, so the press is a real change whichever state the
      // copy took over from its tab.
      t->SetIsOn(!t->isOn());
      Drain();
      EXPECT_EQ(Player()->YinDaoNum, c.stepAfter);
      EXPECT_EQ(CountOf("YinDao"), 1u);
      EXPECT_FALSE(Hand(tip)->activeSelf()) << "the overlay closes";
    }
  }
}

// A stored step may lie in the middle of a sequence that cannot be picked up there, so showing the
// page moves it to one that can. The main-line progress takes part: a stored 5 becomes 2 in the
// first level but 8 once the second is reached.
TEST_F(TutorialTest, ARestartResumesTheStoredStepAndTheCardHintsFollowTheStep) {
  struct Case {
    int stored;
    int progress;  // main-line row: 10001 group 1, 10002 group 2, 10004 group 3
    int stepAfter;
    bool refire;   // "YinDao" again 0.8 s after the page starts
    bool handOnCard;
  } cases[] = {
      {5, 10001, 2, false, true},
      {5, 10002, 8, false, true},
      {9, 10001, 8, true, true},     // the re-fire shows step 8's card hint
      {11, 10002, 10, false, true},
      {11, 10004, 12, false, true},
      {11, 10001, 11, false, false},
      {14, 10001, 13, true, false},  // step 13 points at a tab, not at the card
      {29, 10001, 31, true, true},   // step 31's card hint comes 0.8 s after the re-fire
      {21, 10001, 21, true, false},
      {35, 10001, 35, false, false},
      {0, 10001, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case needs its own world, because the step is corrected while the page is being shown,
    // and a page or overlay left from the last case would answer the events too.
    FreshWorld();
    delivered.clear();
    Furnish();
    LoadPlayer(c.progress, config_.c_str());
    Player()->YinDaoNum = c.stored;
    auto* tip = Overlay();
    // Cleared again after the overlay is made, so that the YinDao count below starts from the
    // page's own showing.
    delivered.clear();
    auto* page = Page();
    EXPECT_EQ(Player()->YinDaoNum, c.stepAfter);
    // Just past the 0.8 s after which the event is sent again, so exactly one is expected where
    // the step calls for it.
    Seconds(0.9f);
    Drain();
    EXPECT_EQ(CountOf("YinDao"), c.refire ? 1u : 0u);
    // The second wait covers the slowest case, step 31, whose hint comes 0.8 s after the repeated
    // event, and then the hand's way to the card.
    Seconds(1.0f + ShouShiTip::kHandTravel);
    Drain();
    // A copy keeps the name of the control it was made from, so comparing names tells a hint on
    // the card from one that points elsewhere.
    const bool onCard = tip->copy() && tip->copy()->name() == page->mytargetBtn->gameObject()->name();
    EXPECT_EQ(onCard, c.handOnCard);
  }
}

TEST_F(TutorialTest, OnlyTheTutorialsCardStepsMoveOnWhenTheCardIsPressed) {
  auto* manager = YinDaoManager::Instance();
  ASSERT_NE(manager, nullptr);
  // Pairs of the step before and after a press. Steps such as 9, 10 and 13 must stay put, so a
  // second press on the card cannot skip a step that is finished somewhere else.
  const std::vector<std::pair<int, int>> moves = {{8, 9},   {9, 9},   {10, 10}, {12, 13}, {13, 13}, {16, 17},
                                                  {17, 18}, {20, 21}, {22, 23}, {23, 24}, {26, 27}, {27, 28},
                                                  {31, 32}, {32, 33}, {33, 33}, {35, 35}};
  for (auto [from, to] : moves) {
    Player()->YinDaoNum = from;
    manager->SetMyTargetYinDaoNum();
    EXPECT_EQ(Player()->YinDaoNum, to) << from;
  }
}

// The third level's cell is Item_2, as cells count from zero. Step 19 runs first to show that the
// cell stays silent at a step that is not its own.
TEST_F(TutorialTest, TheThirdLevelsCellPointsAtItsStartButtonAtStep21) {
  engine->Get<engine::PreferenceStore>()->SetInt("local_save_game_level", 10204);
  Game::Scripts::Game::Manager::GameLevelDataManager::Instance()->Init();
  auto* tip = Overlay();
  auto* page = Page();
  for (int step : {19, 21}) {
    SCOPED_TRACE(step);
    tip->CloseView();
    Player()->YinDaoNum = step;
    Bus()->DispatchEvent(Framework::Events::YinDao);
    Drain();
    Seconds(ShouShiTip::kHandTravel);
    const bool pointed = Hand(tip)->activeSelf();
    EXPECT_EQ(pointed, step == 21);
    if (pointed) {
      ASSERT_NE(tip->copy(), nullptr);
      EXPECT_EQ(tip->copy()->name(), "Start");
      int started = 0;
      auto* real = page->m_scrollRect->content->Find("Item_2/Start")->GetComponent<engine::Button>();
      // The counter sits on the real button in the cell, so it rises only if the press on the copy
      // is passed on.
      real->onClick.AddListener(real, [&started] { ++started; });
      tip->copy()->GetComponent<engine::Button>()->onClick.Invoke();
      EXPECT_EQ(started, 1) << "the press reaches the real start button";
    }
  }
}

}  // namespace

namespace {

// Fixture for the hints shown in battle. The overlay is made once in SetUp, after its effects have
// been copied, and no lobby page is opened: the tests play the battle's part by sending its
// events.
class BattleTutorialTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    for (const char* f : {"main/vfx/fx_yindao_dong1.prefab", "main/vfx/fx_yindao_dong2.prefab"}) CopyShipped(f);
    tip = Overlay();
  }
  GameObject* Panel() { return tip->tipsImage.get(); }
  std::string PanelText() { return tip->tipsTxt->text(); }
  ShouShiTip* tip = nullptr;
};

TEST_F(BattleTutorialTest, TheFirstBattleWalksThroughMoveRushAndResume) {
  namespace Ev = Framework::Events;
  using Game::Scripts::Game::EventArgs::EnemyDeadCompleteEventArgs;
  // The steps below form one continuous run from here, with the tutorial step going 3, 4, 4, 4, 5,
  // 6, 7, 7. None of them can be moved or run alone.
  Player()->YinDaoNum = 2;
  struct Step {
    const char* name;
    std::function<void()> happen;
    float wait;
    int step;
    std::vector<std::string> sent;  // what the overlay dispatches in answer, in order
    const char* tip;                // the battle tip shown, "" hidden
  };
  // The key is captured by value because the returned function runs later, in the loop, long after
  // this call has ended.
  auto dispatch = [this](auto key) { return [this, key] { Bus()->DispatchEvent(key); }; };
  const std::vector<Step> steps = {
      {"the first level loads", dispatch(Ev::OnGameLoadComplete), 0.1f, 3,
       {R"(OnIsGenerateEnemy {"IsGenerator":false})"}, "按住屏幕左右滑动实现人物移动"},
      {"the lead is dragged: enemies come 1.5 s later", dispatch(Ev::OnLeadMoveSuccess), 1.6f, 4,
       {R"(OnIsGenerateEnemy {"IsGenerator":true})"}, ""},
      {"the enemies are dead", [this] { Bus()->DispatchEvent(Ev::OnEnemyDeadComplete, std::make_shared<EnemyDeadCompleteEventArgs>(Game::Scripts::Game::EventArgs::NodeRef{})); },
       0.1f, 4, {}, "穿过传送门，进行下一场战斗吧！"},
      {"the portal is taken", dispatch(Ev::OnEnterNextLevel), 0.1f, 4, {}, ""},
      {"the second level loads: the lead freezes 0.5 s later", dispatch(Ev::OnGameLoadComplete), 0.6f, 5,
       {R"(OnLeadIsCanMoving {"IsCanMoving":false})"}, ""},
      {"a rush before any warning pauses the battle", dispatch(Ev::OnLeadRushSuccess), 0.1f, 6, {"OnPauseGame null"},
       "快速滑动屏幕冲刺躲避伤害"},
      {"the next rush resumes it", dispatch(Ev::OnLeadRushSuccess), 0.1f, 7,
       {R"(OnLeadIsCanMoving {"IsCanMoving":true})", "OnResumeGame null"}, ""},
      {"after the tutorial the battle events change nothing", dispatch(Ev::OnWarningShow), 0.1f, 7, {}, ""},
  };
  const std::vector<std::string> answers = {"OnIsGenerateEnemy", "OnLeadIsCanMoving", "OnPauseGame", "OnResumeGame"};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    delivered.clear();
    // The first Drain delivers the event itself. The second, after the wait, delivers what the
    // overlay's timers have sent meanwhile, such as the enemies' start 1.5 s after the drag.
    s.happen();
    Drain();
    Seconds(s.wait);
    Drain();
    EXPECT_EQ(Player()->YinDaoNum, s.step);
    std::vector<std::string> sent;
    for (const auto& d : delivered)
      for (const auto& a : answers)
        if (d.rfind(a + " ", 0) == 0) sent.push_back(d);
    EXPECT_EQ(sent, s.sent);
    EXPECT_EQ(Panel()->activeSelf(), *s.tip != '\0');
    if (*s.tip) {
      EXPECT_EQ(PanelText(), s.tip);
    }
  }
}

// Loading the second level sets off a freeze that is due 0.5 s later. If the player finishes the
// step before then, the late freeze would stop the lead for good, so it must be dropped.
TEST_F(BattleTutorialTest, TheSecondLevelsFreezeWaitsForItsStepAndNeverOutlivesIt) {
  namespace Ev = Framework::Events;
  struct Case {
    const char* name;
    std::vector<Framework::Manager::EventKey<void>> soon;  // within 0.5 s of the second level's load
    int step;
    bool frozen;  // the last word to the lead is "not moving"
  } cases[] = {
      {"two rushes", {Ev::OnLeadRushSuccess, Ev::OnLeadRushSuccess}, 7, false},
      {"a warning and a rush", {Ev::OnWarningShow, Ev::OnLeadRushSuccess}, 7, false},
      {"nothing: the lead waits for the rush", {}, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Player()->YinDaoNum = 4;
    delivered.clear();
    Bus()->DispatchEvent(Ev::OnGameLoadComplete);
    Drain();
    for (const auto& key : c.soon) {
      // Six frames are 0.1 s, so two events arrive at about 0.1 and 0.2 s, well before the freeze
      // is due.
      Frames(6);
      Bus()->DispatchEvent(key);
      Drain();
    }
    Seconds(0.6f);
    Drain();
    EXPECT_EQ(Player()->YinDaoNum, c.step);
    const auto moving = Delivered("OnLeadIsCanMoving");
    // Exactly one message is expected in each case. After the quick rushes it is the release,
    // which shows that the freeze was not sent first and then undone.
    ASSERT_FALSE(moving.empty());
    EXPECT_EQ(moving.back(), c.frozen ? R"(OnLeadIsCanMoving {"IsCanMoving":false})" : R"(OnLeadIsCanMoving {"IsCanMoving":true})");
    EXPECT_EQ(moving.size(), 1u) << "the lead is told once";
    tip->CloseView();
  }
}

}  // namespace

namespace {

TEST_F(TutorialTest, AHollowMaskCoversAllButItsTargetAndLetsTouchesThroughTheHoleOnly) {
  auto node = [this](const char* name, engine::Vector2 pos, engine::Vector2 size, bool mask) {
    // The outer braces make this a list of components: one entry for the mask, two for the target,
    // which needs an image to be touched and a button.
    nlohmann::json comps = mask ? nlohmann::json{{{"type", "HollowOutMask"}}} : nlohmann::json{{{"type", "Image"}}, {{"type", "Button"}}};
    auto made = engine::Templates::Instantiate(
        std::make_shared<const nlohmann::json>(nlohmann::json{
            {"name", name},
            {"layer", "UI"},
            {"rect", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}}, {"pos", {pos.x, pos.y}}, {"size", {size.x, size.y}}}},
            {"components", comps}}),
        name, canvasRoot.get());
    return made.root;
  };
  GameObject* target = node("Target", {100, 50}, {80, 40}, false);
  // Made after the target and under the same parent, so the mask lies on top and receives the
  // touch first wherever it has no hole.
  GameObject* maskObj = node("Mask", {0, 0}, {600, 600}, true);
  auto* mask = maskObj->GetComponent<HollowOutMask>();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(HollowOutMask::Instance(), mask);
  auto* ui = engine::UiSystem::Find();
  const engine::Vector2 centre(360, 640);  // the canvas centre on the 720x1280 screen
  struct Case {
    const char* name;
    GameObject* target;
    engine::Vector2 touch;  // from the screen centre
    const char* hit;        // the object the touch reaches
  } cases[] = {
      {"no target: the cover catches the target's touch", nullptr, {100, 50}, "Mask"},
      {"through the hole to the target", target, {100, 50}, "Target"},
      {"just inside the hole's edge", target, {139, 69}, "Target"},
      {"one pixel outside the hole", target, {141, 50}, "Mask"},
      {"elsewhere on the cover", target, {-200, -200}, "Mask"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A frame runs after each change of target, before the touch is tested, so that the mask has
    // worked out its new hole.
    mask->SetTarget(c.target);
    Frames(1);
    GameObject* hit = ui->Raycast(centre + c.touch);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.hit);
    if (c.target) {
      // The target is centred at (100, 50) and measures 80 by 40, so the hole spans 60 to 140
      // across and 30 to 70 up. That puts the touch at 139 inside and the one at 141 outside.
      EXPECT_NEAR(mask->holeMin().x, 60, 0.01f);
      EXPECT_NEAR(mask->holeMax().y, 70, 0.01f);
    }
  }
  // A target of no size at the mask's origin leaves no hole: the full rectangle is drawn.
  GameObject* dot = GameObject::Create("Dot", canvasRoot.get(), true);
  dot->rectTransform()->SetSizeDelta({0, 0});
  mask->SetTarget(dot);
  Frames(1);
  // Four vertices are a single rectangle. A hole would need more, since the cover has to be drawn
  // around it.
  EXPECT_EQ(maskObj->GetComponent<engine::MeshGraphic>()->vertices.size(), 4u);
  EXPECT_EQ(ui->Raycast(centre)->name(), "Mask");
}

}  // namespace
