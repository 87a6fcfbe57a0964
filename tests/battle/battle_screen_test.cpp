// The main-line battle screen and the floating joystick on their shipped templates, driven the way
// the battle drives them: bus events for the read-outs, injected pointer events for the joystick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/Views/KillAllEffectView.h"
#include "battle/Views/LianZhanView.h"
#include "battle/Views/SkillCountDownIcon.h"
#include "data/DataSource/LobbyDS.h"
#include "data/Entity/SkillEntity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "ScreenWorld.h"

namespace {

using Game::Scripts::Game::UIViews::LianZhanView;

using screentest::GameJoystickView;
using screentest::MainGameView;
using screentest::UIRootLayer;
namespace Events = Framework::Events;
namespace Args = Game::Scripts::Game::EventArgs;

// ---- the joystick ----

class JoystickTest : public screentest::ScreenWorldTest {
 protected:
  // The callbacks only record what the joystick reports, so a test can count presses, releases and
  // rushes and read the directions afterwards. They must be set before the first pointer event, or
  // that gesture would go uncounted.
  void SetUp() override {
    joy = OpenJoystick();
    ASSERT_NE(joy, nullptr);
    joy->DragAction = [this](engine::Vector2 d) { drags.push_back(d); };
    joy->PointDownAction = [this] { ++downs; };
    joy->PointUpAction = [this] { ++ups; };
    joy->RushAction = [this](engine::Vector2 d) { rushes.push_back(d); };
  }
  // Press at `from`, move to `to` in `moves` steps over `frames` frames of game time, release there.
  void Gesture(engine::Vector2 from, engine::Vector2 to, int frames, int moves = 4) {
    // The press is handled in the first step and the release in the step after the loop, exactly
    // `frames` frames later. At 60 frames a second, 24 frames is a hold of 0.4 s and 23 is just
    // under it.
    input().PushPointerDown(from.x, from.y);
    engine->Step(1);
    for (int i = 1; i < frames; ++i) {
      // The moves take the first `moves` frames and the finger then rests at `to` until the
      // release. For a 150-unit swipe in four moves it passes 37.5, 75, 112.5 and 150 units.
      if (i <= moves) {
        const engine::Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
        input().PushPointerMove(p.x, p.y);
      }
      engine->Step(1);
    }
    input().PushPointerUp(to.x, to.y);
    engine->Step(1);
  }
  GameJoystickView* joy = nullptr;
  // These fill up over the whole test; a test that runs several gestures has to clear what it
  // counts per gesture.
  std::vector<engine::Vector2> drags, rushes;
  int downs = 0, ups = 0;
};

TEST_F(JoystickTest, ItAnnouncesItselfOnItsFirstFrameWithThePadHidden) {
  const auto ready = Delivered("GameJoystickReady");
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_FALSE(joy->mBg->activeSelf());
  EXPECT_GT(joy->mRadius, 0.0f) << "half the pad's width less the knob's";
  // With the 240-unit pad and the 100-unit knob this comes to 70 units, the farthest the knob's
  // centre can go with its edge still on the pad.
  EXPECT_FLOAT_EQ(joy->mRadius, (240.0f - 100.0f) / 2.0f);
}

// Whether a release rushes: held shorter than 0.4 s of game time and farther than 100 units.
TEST_F(JoystickTest, AReleaseRushesOnlyWhenQuickAndLong) {
  struct Case {
    const char* name;
    // Offset of the release from the press, in the same units as the pointer positions; its length
    // is the distance the rush rule looks at.
    float dx, dy;
    int frames;  // 60 a second
    bool rush;
    float timeScale = 1.0f;
  } cases[] = {
      {"a 5-unit press held a second is a release", 5, 0, 60, false},
      {"a 150-unit swipe in 0.3 s rushes", 0, 150, 18, true},
      {"exactly 100 units is no rush", 100, 0, 12, false},
      {"held exactly 0.4 s is no rush", -150, 0, 24, false},
      {"held just under 0.4 s rushes", -150, 0, 23, true},
      {"in slow motion 3 real seconds are 0.3 s of game time", 0, -150, 180, true, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One joystick serves all the cases, so what the previous gesture left behind is cleared here.
    // `downs` is left to add up and is checked once after the loop.
    rushes.clear();
    ups = 0;
    delivered.clear();
    const engine::Vector2 from{360, 500}, to{360 + c.dx, 500 + c.dy};
    // The slow scale covers only the gesture: 180 frames are 3 s of real time, and at 0.1 they
    // make 0.3 s of game time, under the limit. It is back at 1 before the checks, so a failed
    // ASSERT cannot leave the next test running slow.
    engine::Time::SetTimeScale(c.timeScale);
    Gesture(from, to, c.frames);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(rushes.size(), c.rush ? 1u : 0u);
    // A release ends in one of two ways: a rush, or the plain release callback. A rush does not
    // call `PointUpAction` as well.
    EXPECT_EQ(ups, c.rush ? 0 : 1);
    EXPECT_EQ(CountOf("OnLeadRushSuccess"), c.rush ? 1u : 0u);
    if (c.rush) {
      // The rush direction is the offset divided by its length. Each rushing case is 150 units
      // long, so dividing by 150 gives the expected unit vector: (0, 150) becomes (0, 1).
      EXPECT_NEAR(rushes[0].x, c.dx / 150.0f, 1e-4f);
      EXPECT_NEAR(rushes[0].y, c.dy / 150.0f, 1e-4f);
    }
    // Unlike the callback, the bus event goes out once for either kind of release, so listeners on
    // the bus also hear of a gesture that rushed.
    const auto up = Delivered("OnGameJoystickUp");
    ASSERT_EQ(up.size(), 1u);
    char expected[160];
    // The event is checked by its text, so the press point has to be printed the way the payload
    // prints it, with one decimal: 360.0 and 500.0. Finding it shows that the event carries the
    // press, not only the release.
    std::snprintf(expected, sizeof expected, "\"DownPosition\":{\"x\":%.1f,\"y\":%.1f}", from.x, from.y);
    EXPECT_NE(up[0].find(expected), std::string::npos) << up[0];
    EXPECT_FALSE(joy->mBg->activeSelf()) << "the pad hides at the release";
  }
  EXPECT_EQ(downs, static_cast<int>(std::size(cases)));
}

TEST_F(JoystickTest, DraggingFarKeepsTheKnobOnThePadsRimAndSteersByTheUnitDirection) {
  const engine::Vector2 from{200, 400};
  input().PushPointerDown(from.x, from.y);
  engine->Step(1);
  EXPECT_FALSE(joy->mBg->activeSelf()) << "a press alone shows no pad";
  // The pad is centred on the press.
  engine::Vector3 c[4];
  // Corners 0 and 2 lie opposite each other, so the mean of the two is the pad's centre whatever
  // its size. The corners can be read although the pad is still hidden.
  joy->mBg->rectTransform()->GetWorldCorners(c);
  EXPECT_NEAR((c[0].x + c[2].x) / 2, from.x, 0.5f);
  EXPECT_NEAR((c[0].y + c[2].y) / 2, from.y, 0.5f);

  input().PushPointerMove(from.x + 300, from.y + 400);  // 500 units up and to the right
  engine->Step(1);
  EXPECT_TRUE(joy->mBg->activeSelf());
  ASSERT_FALSE(drags.empty());
  // The offset (300, 400) is 500 long, so the reported direction is (0.6, 0.8). The last drag is
  // read because one gesture may report several.
  EXPECT_NEAR(drags.back().x, 0.6f, 1e-4f);
  EXPECT_NEAR(drags.back().y, 0.8f, 1e-4f);
  const engine::Vector3 knob = joy->mTouch->transform()->localPosition();
  // The finger is far outside the pad, so the knob stops at the radius in the drag's direction:
  // 0.6 and 0.8 of 70 put it at (42, 56).
  EXPECT_NEAR(knob.x, 0.6f * joy->mRadius, 0.01f);
  EXPECT_NEAR(knob.y, 0.8f * joy->mRadius, 0.01f);
  // The joystick's angle runs clockwise from up, while a rotation about z runs counter-clockwise,
  // so the arrow is turned by the negative angle. Read back as a positive angle, -36.86 is 323.14.
  EXPECT_NEAR(joy->mDirection->transform()->localEulerAngles().z, std::fmod(360.0f - 36.86f, 360.0f), 0.05f);
  EXPECT_GE(CountOf("OnLeadMoveSuccess"), 1u);
  EXPECT_GE(CountOf("OnGameJoystickMoving"), 1u);

  input().PushPointerUp(from.x + 300, from.y + 400);
  engine->Step(1);
  // The release puts the knob back at the pad's centre, so the next gesture does not start with
  // the knob where this one left it.
  EXPECT_EQ(joy->mTouch->transform()->localPosition(), engine::Vector3(0.0f));
  EXPECT_FALSE(joy->mBg->activeSelf());
}

TEST(JoystickAngle, CompassDegreesTruncatedToTwoDecimals) {
  // The angle helpers work from their arguments alone, so a bare view without an engine or a
  // template is enough here.
  GameJoystickView view;
  struct Case {
    float x, y, degrees;
  } cases[] = {{1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {0, 1, 0}, {1, 1, 45}, {0.6f, 0.8f, 36.86f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // Zero is straight up and the angle grows clockwise. For (0.6, 0.8) the exact angle is about
    // 36.8699 degrees, which is cut to 36.86; rounding would give 36.87.
    EXPECT_FLOAT_EQ(view.getAngle(engine::Vector2(c.x, c.y)), c.degrees);
    EXPECT_FLOAT_EQ(view.getAngle(engine::Vector3(c.x, 7, c.y)), c.degrees) << "the 3D form reads x and z";
  }
  // The cut is towards zero, for negative values too: -2.789 becomes -2.7, where rounding or
  // flooring would give -2.8.
  EXPECT_FLOAT_EQ(GameJoystickView::GetFloat1(-2.789f), -2.7f);
  EXPECT_FLOAT_EQ(GameJoystickView::GetFloat3(2.78951f), 2.789f);
}

// ---- the battle screen ----

class BattleScreenTest : public screentest::ScreenWorldTest {
 protected:
  MainGameView* Open() {
    // ASSERT cannot be used in a function that returns a value, so a failure is only noted here
    // and callers that use the view must check the pointer themselves.
    MainGameView* v = OpenScreen();
    EXPECT_NE(v, nullptr);
    return v;
  }
};

TEST_F(BattleScreenTest, ThePauseButtonShowsFromTheFourthGroupOfChapterOneOn) {
  struct Case {
    int progress;  // the player's current level
    bool pause;
  } cases[] = {{10101, false}, {10102, false}, {10401, true}, {20101, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    // The level is set before the screen opens, and the screen is closed at the end of each case,
    // so each opening decides about the button from its own level.
    Levels()->SetCurrentLevelValue(c.progress);
    MainGameView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_pauseBtn->gameObject()->activeSelf(), c.pause);
    EXPECT_FALSE(view->m_lianZhan->gameObject()->activeSelf()) << "the combo waits for the first combo";
    EXPECT_FALSE(view->m_autoWar->gameObject()->parent()->activeSelf()) << "no automatic-battle switch";
    Close(UIRootLayer::Root, "MainGameView");
  }
}

TEST_F(BattleScreenTest, TheReadOutsFollowTheLevelAndTheKills) {
  MainGameView* view = Open();
  ASSERT_NE(view, nullptr);
  Bus()->DispatchEvent(Events::OnGameLoadComplete);
  engine->Step(1);
  EXPECT_EQ(view->m_towerTxt->text(), "1/2");
  EXPECT_EQ(view->m_mousterTxt->text(), "6") << "3 + 2 monsters and a boss";

  auto* skills = Framework::DataSource::LobbyDS::Instance()->skillData();
  // The kill statistics live in a shared singleton and may already hold a count, so the test
  // compares with the value from before instead of a fixed number.
  const auto killsBefore = skills->maxAllKillNum;
  // The payload is the number of monsters left, not the number killed: the read-out goes from 6 to
  // 5 to 4, which makes two kills for the statistics.
  Send(Events::OnEnemyDeadCountChanged, 5);
  Send(Events::OnEnemyDeadCountChanged, 4);
  EXPECT_EQ(view->m_mousterTxt->text(), "4");
  EXPECT_EQ(skills->maxAllKillNum, killsBefore + 2) << "every counted kill goes to the kill statistics";

  // A payload of another kind is an error in the listener, and the screen stays as it was.
  {
    engine::LogCapture log;
    Bus()->DispatchEvent("OnEnemyDeadCountChanged", Framework::Manager::EventPayload(3));
    engine->Step(1);
    EXPECT_EQ(view->m_mousterTxt->text(), "4");
    EXPECT_EQ(skills->maxAllKillNum, killsBefore + 2);
    // The logged error proves that the listener did receive the event; unchanged texts alone would
    // also fit an event that never arrived.
    EXPECT_FALSE(log.lines().empty());
  }

  // The portal to the group's next level; a half pair in its list counts nothing.
  Levels()->SetCurrentUseData(Levels()->GetDataById(10102));
  Send(Events::OnChangedGameLevelValue, Levels()->GetDataById(10102));
  EXPECT_EQ(view->m_towerTxt->text(), "2/2");
  Bus()->DispatchEvent(Events::OnGameLoadComplete);
  engine->Step(1);
  EXPECT_EQ(view->m_mousterTxt->text(), "2");

  // Hidden, the screen hears nothing more and closes the manual-skill panel with it.
  delivered.clear();
  Close(UIRootLayer::Root, "MainGameView");
  bool panel = false;
  // Closing the screen may send more than one close request, so it is enough that one of them
  // names the panel.
  for (const auto& d : Delivered("Lobby_CloseDialog")) panel = panel || d.find("SkillManualPanelView") != std::string::npos;
  EXPECT_TRUE(panel);
  // The view is still read after its closing, and its text must stay at 2. Had the screen kept its
  // listener, the text would now be 1.
  Send(Events::OnEnemyDeadCountChanged, 1);
  EXPECT_EQ(view->m_mousterTxt->text(), "2");
}

TEST_F(BattleScreenTest, ATapOnTheJoystickCastsTheLeadsReadySkill) {
  Open();
  struct Case {
    const char* name;
    float distance;
    float cooldown;  // of skill 0
    bool cast;
  } cases[] = {
      {"a tap casts", 5, 0, true},
      {"10 units is a drag, not a tap", 10, 0, false},
      {"a skill still cooling down is not cast", 0, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delivered.clear();
    Lead().listWizardSkill[0]->cdNow = c.cooldown;
    // The release event is sent straight to the bus, so the screen's tap rule is tested without a
    // joystick: the two points lie `distance` apart, and a tap has to stay under 10 units.
    Send(Events::OnGameJoystickUp, engine::Vector2(300 + c.distance, 500), engine::Vector2(300, 500));
    // The space at the end of the name keeps the longer OnActiveUseSkillComplete from being
    // counted as a cast.
    const auto cast = Delivered("OnActiveUseSkill ");
    ASSERT_EQ(cast.size(), c.cast ? 1u : 0u);
    if (c.cast) {
      EXPECT_NE(cast[0].find("\"skillId\":101"), std::string::npos) << cast[0];
    }
  }
}

TEST_F(BattleScreenTest, TheKillAllBannerFollowsTheLastKillHalfASecondOfGameTimeLaterAndClosesItself) {
  Open();
  Send(Events::OnEnemyDeadComplete, engine::Ref<engine::GameObject>());
  engine::Time::SetTimeScale(0.5f);  // the kill's slow motion stretches the wait
  // At half speed the half second of game time lasts one real second. After 0.9 s only 0.45 s of
  // it has passed; the next 0.2 s brings it to 0.55 s, and the banner is due.
  Seconds(0.9);
  EXPECT_FALSE(IsOpen("KillAllEffect"));
  Seconds(0.2);
  engine::Time::SetTimeScale(1.0f);
  engine->Step(3);
  ASSERT_TRUE(IsOpen("KillAllEffect"));
  auto* banner = View<Game::Scripts::Game::UIViews::KillAllEffectView>("KillAllEffect");
  ASSERT_NE(banner, nullptr);
  EXPECT_NE(banner->_effect.get(), nullptr) << "the banner effect is made";
  Seconds(0.3);
  EXPECT_NEAR(banner->m_skillIcon->transform()->localPosition().x, 0.0f, 1.0f) << "slid in";
  Seconds(1.2);
  EXPECT_FALSE(IsOpen("KillAllEffect"));
  // The effect object is still there after the closing but switched off, so it does not go on
  // playing behind a closed banner.
  EXPECT_FALSE(banner->_effect->activeSelf());
}

TEST_F(BattleScreenTest, ABannerStillDueWhenTheScreenIsHiddenNeverShows) {
  Open();
  Send(Events::OnEnemyDeadComplete, engine::Ref<engine::GameObject>());
  Close(UIRootLayer::Root, "MainGameView");  // the battle exits within the half second
  Seconds(1.0);
  // Looking the view up, instead of asking whether it is open, shows that it was not even created,
  // which a banner that opened and closed again would fail.
  EXPECT_EQ(Framework::Manager::UIManager::Instance()->Find("KillAllEffect"), nullptr);
}

TEST_F(BattleScreenTest, PausingSendsThePauseAndOpensThePauseView) {
  // The pause button is hidden in the first groups, so the test needs a level at which it shows.
  Levels()->SetCurrentLevelValue(20101);
  MainGameView* view = Open();
  delivered.clear();
  view->m_pauseBtn->Press();
  engine->Step(1);
  EXPECT_EQ(CountOf("OnPauseGame"), 1u);
  const auto show = Delivered("Lobby_ShowGo");
  ASSERT_EQ(show.size(), 1u);
  EXPECT_NE(show[0].find("GamePauseView"), std::string::npos);
}

// ---- the combo widget ----

TEST_F(BattleScreenTest, TheComboBarDrainsInSixtyOneStepsOnRealTimeAndANewComboRefillsIt) {
  MainGameView* view = Open();
  LianZhanView* combo = view->m_lianZhan.get();
  Send(Events::OnContinuousHurtChanged, 7);
  EXPECT_TRUE(combo->gameObject()->activeSelf());
  EXPECT_EQ(combo->m_lianZhanTxt->text(), "7");
  EXPECT_FLOAT_EQ(combo->m_progressImg->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(combo->m_lianZhanTxt->transform()->localScale().y, 2.0f) << "the count punches";
  Seconds(0.3);
  EXPECT_FLOAT_EQ(combo->m_lianZhanTxt->transform()->localScale().y, 1.0f);

  // One 50 ms step a frame at most; steps fall due on the tick count, whatever the time scale.
  engine::Time::SetTimeScale(0.1f);
  int steps = 0;
  float last = combo->m_currentTime;
  bool refilled = false;
  // The frame limit ends the loop should the bar never empty. At this time scale 600 frames hold
  // only about 1 s of game time, too little for 61 steps of 50 ms (3.05 s), so a bar tied to game
  // time would still be showing at the end.
  for (int frame = 0; frame < 600 && combo->gameObject()->activeSelf(); ++frame) {
    engine->Step(1);
    // With at most one step a frame, a changed value counts as exactly one step.
    if (combo->m_currentTime != last) ++steps, last = combo->m_currentTime;
    if (combo->m_currentTime == 1500 && !refilled) {
      refilled = true;
      Send(Events::OnContinuousHurtChanged, 8);  // a new hit mid-way
      EXPECT_EQ(combo->m_lianZhanTxt->text(), "8");
      EXPECT_FLOAT_EQ(combo->m_progressImg->fillAmount(), 1.0f);
      // Counting starts again at the refill, so the 61 steps are those of one full bar; the steps
      // taken before the new hit would otherwise be added.
      steps = 0;
      last = combo->m_currentTime;
    }
  }
  engine::Time::SetTimeScale(1.0f);
  EXPECT_TRUE(refilled);
  EXPECT_FALSE(combo->gameObject()->activeSelf());
  EXPECT_EQ(steps, 61);
}

// ---- the skill buttons ----

TEST_F(BattleScreenTest, TheSkillButtonsShowTheLeadsLastFourSkillsAndTheirCooldowns) {
  int chained = 0;
  // The unit's own callback is set before the screen opens, because the buttons attach to the same
  // callback on opening and must pass the call on rather than replace it.
  Lead().OnCdUpdaterFormSkill = [&](float, float, Game::Scripts::Entity::WizardSkillEntity&) { ++chained; };
  MainGameView* view = Open();
  ASSERT_EQ(view->skillIconList.size(), 4u);
  const char* names[] = {"剑气", "御剑", "剑阵", "万剑"};
  for (size_t i = 0; i < 4; ++i) {
    SkillCountDownIcon* icon = view->skillIconList[i].get();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->GetSkillEntity(), nullptr);
    EXPECT_EQ(icon->GetSkillEntity()->nameSkill, names[i]);
    EXPECT_EQ(icon->GetSkillInfo().mCsvSkillID, icon->GetSkillEntity()->skillId) << "the button shows its own slot";
  }
  SkillCountDownIcon* second = view->skillIconList[1].get();
  // The buttons show entries 1 to 4 of the lead's list, and entry 0 is the skill a joystick tap
  // casts, so button 1 belongs to entry 2.
  auto& skill = *Lead().listWizardSkill[2];  // 御剑, the second button's
  struct Case {
    float left;
    const char* text;
    float fill;
  } cases[] = {{2.4f, "3", 0.4f}, {5.6f, "7", 0.9333333f}, {0, "", 0}};
  // The fill is the time left over the total: 2.4 of 6 is 0.4. The text is not plain rounding up,
  // since 5.6 s left shows 7; both figures fit rounding to the nearest second and adding one. At
  // zero the text is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    Lead().OnCdUpdater(c.left, 6.0f, skill);
    EXPECT_EQ(second->m_skillName->text(), c.text);
    EXPECT_NEAR(second->m_percentImg->fillAmount(), c.fill, 1e-4f);
    EXPECT_EQ(view->skillIconList[0]->m_skillName->text(), "") << "another skill's button stays";
  }
  EXPECT_EQ(chained, 3) << "the unit's own callback is still told";
  Close(UIRootLayer::Root, "MainGameView");
  // Three seconds left would put a figure on the button if it were still attached. Only the unit's
  // own callback may hear this call, so closing has to take the buttons out and leave that
  // callback in place.
  Lead().OnCdUpdater(3.0f, 6.0f, skill);
  EXPECT_EQ(second->m_skillName->text(), "") << "a hidden screen's buttons left the unit";
  EXPECT_EQ(chained, 4);
}

TEST_F(BattleScreenTest, APressedSkillCastsOnceAndBlocksEveryButtonUntilTheCastEnds) {
  MainGameView* view = Open();
  SkillCountDownIcon* first = view->skillIconList[0].get();
  SkillCountDownIcon* second = view->skillIconList[1].get();
  // Both cooldowns are set to zero so that a refused press further down can only come from the
  // running cast.
  first->GetSkillEntity()->cdNow = 0;
  second->GetSkillEntity()->cdNow = 0;
  delivered.clear();
  first->m_skillBtn->Press();
  engine->Step(1);
  ASSERT_EQ(Delivered("OnActiveUseSkill ").size(), 1u);
  EXPECT_NE(Delivered("OnActiveUseSkill ")[0].find("\"skillId\":102"), std::string::npos);
  EXPECT_TRUE(first->m_maskImg->gameObject()->activeSelf());

  engine::LogCapture log;
  // The refusal message is looked for with verbose logging on. The switch is shared by the whole
  // program, so its old value is kept and put back at the end.
  const bool wasVerbose = engine::Log::Verbose();
  engine::Log::SetVerbose(true);
  second->m_skillBtn->Press();  // busy while the cast runs
  engine->Step(1);
  EXPECT_EQ(Delivered("OnActiveUseSkill ").size(), 1u);
  EXPECT_TRUE(log.Contains("技能使用中，请稍后 _busy=True cdNow=0"));

  // The first button's skill is reported complete, yet it is the second button that is tried next:
  // the busy state is shared, so one completion frees them all.
  Send(Events::OnActiveUseSkillComplete, first->GetSkillEntity());
  // With the cast over, the cooldown alone must refuse the press, and once it is zero the same
  // button casts, which brings the count to 2.
  second->GetSkillEntity()->cdNow = 2.0f;  // cooling down
  second->m_skillBtn->Press();
  engine->Step(1);
  EXPECT_EQ(Delivered("OnActiveUseSkill ").size(), 1u);
  second->GetSkillEntity()->cdNow = 0;
  second->m_skillBtn->Press();
  engine->Step(1);
  EXPECT_EQ(Delivered("OnActiveUseSkill ").size(), 2u);
  engine::Log::SetVerbose(wasVerbose);
}

}  // namespace
