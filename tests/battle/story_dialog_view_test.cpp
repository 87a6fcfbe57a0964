// The story dialogue on its shipped template: the lines of the requested story and the current
// chapter in table order, each speaker on its side, the countdown, taps, the skip and the one
// report of the story's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Views/StoryDialogView.h"
#include "tests/kit/TestKit.h"
#include "ViewsWorld.h"

namespace {

using Game::Scripts::Game::UIViews::StoryDialog::StoryDialogView;
using viewstest::UIRootLayer;

class StoryDialogTest : public viewstest::ViewsWorldTest {
 protected:
  StoryDialogView* Open(int groupId, bool talkType = true) {
    coordinator.groupId = groupId;
    coordinator.talkType = talkType;
    Show(UIRootLayer::Load, "StoryDialogView", "game");
    return View<StoryDialogView>("StoryDialogView");
  }
  void Tap() { ASSERT_TRUE(engine::ui::PressPath("LoadCanvas/StoryDialogView/m_talkBg")) << "the dialogue is tappable"; }
  void Skip() { ASSERT_TRUE(engine::ui::PressPath("LoadCanvas/StoryDialogView/m_entTalk")) << "skip is tappable"; }
  size_t Ends() const { return CountOf("JuQing_TalkType"); }
};

// What one line looks like once typed: the side whose portrait object shows, whether the
// portrait and the name plate are drawn, the name and the line.
struct Line {
  const char* side;  // "player" or "npc"
  bool portrait;
  bool plate;
  const char* name;
  const char* talk;
  const char* sprite;  // the speaker's portrait; null: not checked
};

TEST_F(StoryDialogTest, TheStorysLinesOfTheCurrentChapterShowInTableOrderEachOnItsSpeakersSide) {
  StoryDialogView* view = Open(7);
  ASSERT_NE(view, nullptr);
  const Line lines[] = {
      {"npc", true, true, "掌门", "青云山下妖兽作乱。", "npc_elder"},
      {"player", true, true, "你", "弟子遵命！", nullptr},
      {"player", false, false, "", "拖动摇杆移动。", nullptr},  // narration
  };
  for (size_t i = 0; i < std::size(lines); ++i) {
    const Line& l = lines[i];
    SCOPED_TRACE(l.talk);
    Seconds(1.0);  // typed out (0.05 s a character)
    const bool npc = std::string(l.side) == "npc";
    engine::Image* portrait = npc ? view->m_npcImg.get() : view->m_playerImg.get();
    engine::Image* other = npc ? view->m_playerImg.get() : view->m_npcImg.get();
    engine::Image* plate = npc ? view->npcName_img.get() : view->playerName_img.get();
    ASSERT_NE(plate, nullptr) << "the name plate is found at creation";
    EXPECT_TRUE(portrait->gameObject()->activeSelf());
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_EQ(portrait->enabled(), l.portrait);
    EXPECT_EQ(plate->enabled(), l.plate);
    EXPECT_EQ((npc ? view->m_npcName : view->m_playerName)->text(), l.name);
    EXPECT_EQ((npc ? view->m_npcTalk : view->m_playerTalk)->text(), l.talk);
    if (l.sprite) {
      EXPECT_EQ(portrait->sprite(), l.sprite);
    }
    EXPECT_EQ(Ends(), 0u);
    Tap();
  }
  engine->Step(2);
  EXPECT_EQ(Delivered("JuQing_TalkType"), std::vector<std::string>{R"(JuQing_TalkType {"TalkType":true})"});
  EXPECT_FALSE(IsOpen("StoryDialogView"));
}

// The first line stays 10 s, each later one 11 s: the countdown shows "(10)" again one second
// after the change.
TEST_F(StoryDialogTest, TheCountdownShowsTheNextLineAfterTenSecondsThenEveryEleven) {
  StoryDialogView* view = Open(9, false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->timeTxt->text(), "(10)");
  Seconds(9.5);
  EXPECT_EQ(view->timeTxt->text(), "(1)");
  EXPECT_EQ(view->list.size(), 2u) << "still the first line";
  Seconds(1.0);
  EXPECT_EQ(view->list.size(), 1u);
  EXPECT_EQ(view->timeTxt->text(), "(0)");
  Seconds(1.0);
  EXPECT_EQ(view->timeTxt->text(), "(10)");
  EXPECT_EQ(view->m_npcTalk->text(), "吼！");
  EXPECT_EQ(view->m_npcImg->sprite(), "npc_boss");
  Seconds(9.0);
  EXPECT_EQ(Ends(), 0u) << "20.5 s in";
  EXPECT_TRUE(IsOpen("StoryDialogView"));
  Seconds(1.0);
  EXPECT_EQ(Delivered("JuQing_TalkType"), std::vector<std::string>{R"(JuQing_TalkType {"TalkType":false})"});
  EXPECT_FALSE(IsOpen("StoryDialogView"));
  Seconds(15.0);
  EXPECT_EQ(Ends(), 1u) << "the countdown stopped with the story";
}

// A speaker without a portrait of its own shows "npc"; a tap while a line is typed shows the next
// line at once, and the cut line's typing does not write over it.
TEST_F(StoryDialogTest, ATapWhileALineIsTypedShowsTheNextLineWhole) {
  StoryDialogView* view = Open(9);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_npcImg->sprite(), "npc");
  Seconds(0.2);
  EXPECT_TRUE(view->typing());
  EXPECT_NE(view->m_npcTalk->text(), "区区修士，竟敢闯我洞府，今日便叫你有来无回！");
  Tap();
  Seconds(2.0);
  EXPECT_EQ(view->m_npcTalk->text(), "吼！");
  EXPECT_FALSE(view->typing());
}

// Stories that end early: with no line of the chapter the countdown still runs 10 s; one line
// ends with one tap or after 10 s; the skip ends any story at once; each reports its end once.
TEST_F(StoryDialogTest, StoriesEndOnceByTheirLastLineTheirCountdownOrTheSkip) {
  struct Case {
    const char* name;
    int groupId;
    bool talkType;
    const char* action;  // "wait", "tap", "skip", "skip+tap" (both before the close lands)
    double endsAfter;    // seconds after the action
  };
  const Case cases[] = {
      {"no line in this chapter", 8, true, "wait", 10.0},
      {"an unknown story", 99, false, "wait", 10.0},
      {"one line, waited", 10, true, "wait", 10.0},
      {"one line, tapped", 10, true, "tap", 0.0},
      {"skipped at the first line", 7, false, "skip", 0.0},
      {"one line skipped and tapped at once", 10, true, "skip+tap", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delivered.clear();
    StoryDialogView* view = Open(c.groupId, c.talkType);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(IsOpen("StoryDialogView"));
    EXPECT_EQ(view->timeTxt->text(), "(10)");
    const std::string action = c.action;
    if (action == "tap") Tap();
    if (action == "skip" || action == "skip+tap") Skip();
    if (action == "skip+tap") Tap();
    if (c.endsAfter > 0) {
      Seconds(c.endsAfter - 0.5);
      EXPECT_EQ(Ends(), 0u);
      Seconds(0.5);
    }
    engine->Step(2);
    const std::string end = std::string("JuQing_TalkType {\"TalkType\":") + (c.talkType ? "true" : "false") + "}";
    EXPECT_EQ(Delivered("JuQing_TalkType"), std::vector<std::string>{end});
    EXPECT_FALSE(IsOpen("StoryDialogView"));
    Seconds(12.0);
    EXPECT_EQ(Ends(), 1u);
  }
}

// The dialogue closed by someone else mid-story (the battle was left) reports nothing later.
TEST_F(StoryDialogTest, ADialogueClosedByOthersMidStoryReportsNoEnd) {
  StoryDialogView* view = Open(7);
  ASSERT_NE(view, nullptr);
  Seconds(3.0);
  Close(UIRootLayer::Load, "StoryDialogView");
  Seconds(40.0);
  EXPECT_EQ(Ends(), 0u);
  EXPECT_EQ(view->list.size(), 3u) << "no line advanced unseen";
}

// A story shown again starts over from its first line with a full countdown.
TEST_F(StoryDialogTest, ShowingTheDialogueAgainStartsTheStoryOver) {
  StoryDialogView* view = Open(7);
  ASSERT_NE(view, nullptr);
  Tap();
  Seconds(4.5);
  EXPECT_EQ(view->list.size(), 2u);
  Open(7);
  Seconds(1.0);
  EXPECT_EQ(view->list.size(), 3u);
  EXPECT_EQ(view->m_npcTalk->text(), "青云山下妖兽作乱。");
  EXPECT_TRUE(view->m_npcImg->gameObject()->activeSelf());
  EXPECT_EQ(view->timeTxt->text(), "(9)");
}

}  // namespace
